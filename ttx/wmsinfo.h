#pragma once
// The TTX settings window.

#include <string>

#include "platform/forms/forms.h"
#include "ttx/protocol.h"

namespace ttx {

class TfrmWMSTTXInfo : public forms::TForm {
    Q_OBJECT
public:
    explicit TfrmWMSTTXInfo(QWidget* owner = nullptr);

    // Fills the window from the client's settings; called once after the fields below are set.
    void LoadSettings();

    bool bIsDebug = false;
    bool bDebugRefreshed = false;
    TWMSAPI* pWmsApi = nullptr;  // the plug-in object's transport; the window never frees it
    // The plug-in object's settings as Init read them; the goods dialog sends with these, not with the edits.
    std::string sServiceUrl;
    std::string sOwnerCode;
};

}  // namespace ttx
