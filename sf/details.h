#pragma once
// The lines and steps the query operations read from the service's replies (its field names) for the result
// dialogs.

#include <string>
#include <vector>

namespace sf {

struct TStockInDetails {
    std::string SKU;
    std::string DESCR_C;
    std::string EXPECTEDQTY_EACH;
    std::string RECEIVEDQTY_EACH;
};

struct TStockOutDetails {
    std::string SKU;
    std::string DESCR_C;
    std::string QTYORDERED_EACH;
    std::string QTYSHIPPED_EACH;
};

struct TOrderWaybillNoDetails {
    std::string acceptTime;
    std::string acceptAddress;
    std::string status;
    std::string remark;
};

}  // namespace sf
