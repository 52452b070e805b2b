#pragma once
// The HT settings window.

#include <string>

#include "core/wmsapi.h"
#include "platform/forms/forms.h"

namespace ht {

class TfrmWMSHTInfo : public forms::TForm {
    Q_OBJECT
public:
    explicit TfrmWMSHTInfo(QWidget* owner = nullptr);

    // Fills the window from the client's settings; called once after the fields below are set.
    void LoadSettings();

    core::TWMSAPI* pWmsApi = nullptr;  // the plug-in object's transport; the window never frees it
    // The plug-in object's settings as Init read them; the goods page sends with these, not with the edits.
    std::string sServiceUrl;
    std::string sPartnerId;
    std::string sPartnerKey;
    std::string sWarehouseCode;
    std::string sCustomerCode;
};

}  // namespace ht
