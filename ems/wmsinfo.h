#pragma once
// The EMS settings window: service settings and debug switch, warehouse and carrier mapping, and the export
// of both lists through the client's support library.

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/settingswindow.h"

namespace ems {

class TfrmWMSEMSInfo : public core::TSettingsWindow {
    Q_OBJECT
public:
    explicit TfrmWMSEMSInfo(QWidget* owner = nullptr);

    // Fills the window from the client's settings; called once after creation.
    void LoadSettings();

    void btnSaveClick();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void btnLogisAddClick();
    void btnLogisExportClick();
    // Hands the list to the client's support library; nothing happens when the client gives none.
    void ExportListView(forms::TListView* list);

    forms::TTabSheet* ts4 = nullptr;
    forms::TTabSheet* ts1 = nullptr;
    forms::TTabSheet* ts2 = nullptr;

    QGroupBox* grpSet = nullptr;
    QLineEdit* edtURL = nullptr;
    QLineEdit* edtKeyValue = nullptr;
    QLineEdit* edtAppKey = nullptr;
    QLineEdit* edtOwnerCode = nullptr;

    QPushButton* SpeedButton3 = nullptr;
    QPushButton* SpeedButton4 = nullptr;
    QPushButton* btnLogisAdd = nullptr;
    QPushButton* btnLogisExport = nullptr;

private:
    // The base page's settings in the page's order.
    std::vector<core::TCfgEdit> SettingEdits() const;
    void BuildBasePage();
};

}  // namespace ems
