#pragma once
// The TTX settings window: service address and owner code with the debug switch, warehouse and carrier
// mapping, and the goods registered with the TTX service. The window and its first three pages are in
// wmsinfo.cpp, the goods page in goodspage.cpp.

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <string>
#include <vector>

#include "core/settingswindow.h"
#include "ttx/servicelink.h"

namespace ttx {

struct TGoodsRecord;

class TfrmWMSTTXInfo : public core::TSettingsWindow {
    Q_OBJECT
public:
    explicit TfrmWMSTTXInfo(QWidget* owner = nullptr);

    // Fills the window from the client's settings; called once after Link is set.
    void LoadSettings();

    void pgcMainChange();
    void btnSaveClick();
    void SpeedButton3Click();
    void btnLogisAddClick();

    // The goods page (goodspage.cpp).
    void btnSearchClick();
    void btnAddGoodsClick();
    void btnModGoodsClick();
    void lvGoodsDblClick();
    void btnDelClick();

    void InsertGoodsInfo(const TGoodsRecord& record);
    void UpdateGoodsInfo(const TGoodsRecord& record);

    // The plug-in object's link, with the settings Init read; the goods dialog sends with these, not with the
    // edits. The window never frees it.
    TServiceLink* Link = nullptr;

    forms::TTabSheet* ts4 = nullptr;
    forms::TTabSheet* ts1 = nullptr;
    forms::TTabSheet* ts2 = nullptr;
    forms::TTabSheet* ts3 = nullptr;

    QGroupBox* grpSet = nullptr;
    QLineEdit* edtURL = nullptr;
    QLineEdit* edtOwnerCode = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* SpeedButton4 = nullptr;
    QPushButton* btnLogisAdd = nullptr;
    QPushButton* btnLogisExport = nullptr;

private:
    // The base page's settings in the page's order.
    std::vector<core::TCfgEdit> SettingEdits() const;
    void BuildBasePage();
    void BuildGoodsPage();
    // Opens the goods dialog for a new record (empty barcode) or the selected one; stores it after an
    // accepted upload.
    void EditGoods(bool modify);
};

}  // namespace ttx
