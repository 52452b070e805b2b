#pragma once
// The SF settings window.

#include <string>

#include "platform/forms/forms.h"

namespace sf {

class TfrmWMSSFInfo : public forms::TForm {
    Q_OBJECT
public:
    explicit TfrmWMSSFInfo(QWidget* owner = nullptr);

    // Fills the window from the client's settings; called once after the setting fields are set.
    void LoadSettings();

    std::string WMSSFURL;
    std::string WMSSFUSERNAME;
    std::string WMSSFPASSWORD;
    std::string WMSSFWAREHOUSEID;
    std::string WMSSFCUSTOMERID;
    std::string WMSSFCUSTID;
};

}  // namespace sf
