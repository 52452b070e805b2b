#pragma once
// The SF settings window: service settings and debug switch, carrier and warehouse mapping, suppliers and
// goods.

#include <QGroupBox>
#include <QLabel>
#include <string>

#include "core/settingswindow.h"

namespace sf {

class TfrmWMSSFInfo : public core::TSettingsWindow {
    Q_OBJECT
public:
    explicit TfrmWMSSFInfo(QWidget* owner = nullptr);

    // Fills the window from the client's settings; called once after the setting fields are set.
    void LoadSettings();

    void pgcMainChange();
    void TabSheet1Show();
    void btnSaveClick();
    void btnLogisAddClick();
    void SpeedButton3Click();

    // The plug-in object's settings as Init read them; the upload dialogs post with these, not the edits.
    std::string WMSSFURL;
    std::string WMSSFUSERNAME;
    std::string WMSSFPASSWORD;
    std::string WMSSFWAREHOUSEID;
    std::string WMSSFCUSTOMERID;
    std::string WMSSFCUSTID;

    forms::TTabSheet* ts4 = nullptr;
    forms::TTabSheet* TabSheet1 = nullptr;
    forms::TTabSheet* ts5 = nullptr;
    forms::TTabSheet* ts3 = nullptr;
    forms::TTabSheet* ts2 = nullptr;

    QGroupBox* grpSFBSet = nullptr;
    QLineEdit* edtURL = nullptr;
    QLineEdit* edtUserName = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLineEdit* edtWarehouseID = nullptr;
    QLineEdit* edtCustID = nullptr;
    QLineEdit* edtCustomerid = nullptr;
    QLineEdit* edtDefaultTel = nullptr;
    QPushButton* btnSave = nullptr;

    QPushButton* btnLogisAdd = nullptr;
    QPushButton* btnLogisExport = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* SpeedButton4 = nullptr;

private:
    void BuildBasePage();
    // The supplier and goods lists, loaded when their page is chosen.
    void LoadCustomerList(const std::string& customerType);
    void LoadSkuList();
};

}  // namespace sf
