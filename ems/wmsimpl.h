#pragma once
// The EMS plug-in object.

#include <cstdint>
#include <string>

#include "core/bills.h"
#include "core/pluginobject.h"
#include "core/query.h"
#include "ems/servicelink.h"

namespace ems {

class TWMSImpl final : public core::TPluginObject {
public:
    WMS_CLIENT_OPERATIONS

    // The EMS order type code the client keeps for the pair, "" when it keeps none.
    std::string GetOrderTypeCode(const std::string& typeName, const std::string& type);

    // Passed when the warehouse confirmed the stock-out bill and the client ran its host command for it;
    // Failed when the client refused the command (its reply shown); NotYet without a confirmation.
    core::TAuditCheck IsStockOutDelivered(TDataSet& bill);
    // QueryTradeStatus's step for one order, on the row of the order with its latest pushed step: the carrier
    // and waybill of a shipped order into the client's.
    void ApplyTradeDelivery(TDataSet& latest, core::TCarrierCodes& carriers);

    TServiceLink Link;

private:
    // Each builds the bill's document and hands it to the link; errors while the document is built reach
    // the operation.
    bool PostStockIn(TDataSet& bill, TDataSet& lines, const core::TBillCause& cause);
    bool PostStockInCancel(TDataSet& bill);
    bool PostTrade(TDataSet& order, TDataSet& lines);
    bool PostTradeCancel(TDataSet& order);
    bool PostStockOut(TDataSet& bill, TDataSet& lines, const core::TBillCause& cause);
    bool PostStockOutCancel(TDataSet& bill);

    std::string BuildStockInXml(TDataSet& bill, TDataSet& lines, const core::TBillCause& cause);
    std::string BuildStockInCancelXml(TDataSet& bill);
    std::string BuildTradeXml(TDataSet& order, TDataSet& lines);
    std::string BuildTradeCancelXml(TDataSet& order);
    std::string BuildStockOutXml(TDataSet& bill, TDataSet& lines, const core::TBillCause& cause);
    std::string BuildStockOutCancelXml(TDataSet& bill);

    // The cancel document every kind of bill shares; the bill's number goes in the element `idElement`.
    std::string BuildCancelXml(const std::string& warehouseCode, const char* idElement, const std::string& id,
                               const char* logCaption);
};

// The EMS source code of the shop's type; "OTHER" for any other type, a shop without a row and a shop id that
// is not a number.
std::string MapShopSource(const std::string& shopId);

}  // namespace ems
