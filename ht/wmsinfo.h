#pragma once
// The HT settings window: the service settings, the one client warehouse HT runs and the debug switch; the
// carrier mapping; and the goods registered with the HT service, read page by page through the client, with
// their upload and their stock at HT. The window and its first two pages are in wmsinfo.cpp, the goods page
// in goodspage.cpp.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <string>

#include "core/settingswindow.h"
#include "ht/servicelink.h"

class QHBoxLayout;

namespace ht {

class TForm_CreateGoods;
struct TGoodsRecord;

// A drop-down list with the drop-down event: it fires before the list opens.
class TDropDownList : public QComboBox {
public:
    explicit TDropDownList(QWidget* parent = nullptr) : QComboBox(parent) {}
    std::function<void()> OnDropDown;

protected:
    void showPopup() override;
};

class TfrmWMSHTInfo : public core::TSettingsWindow {
    Q_OBJECT
public:
    explicit TfrmWMSHTInfo(QWidget* owner = nullptr);

    // Fills the window from the client's settings; called once after Link is set.
    void LoadSettings();

    void btnSaveClick();
    void cbbWareHouseDropDown();
    // The item whose object is the warehouse id, or -1.
    int FindWarehouseIndex(std::int32_t warehouseId) const;
    void SpeedButton2Click();
    void SpeedButton3Click();
    void lvLogisticDblClick();

    void pgcMainChange();

    // The goods page (goodspage.cpp).
    void btnSearchClick();
    void ComboBox1Select();
    void btnAddGoodsClick();
    void btnModGoodsClick();
    void lvGoodsDblClick();
    void btn1Click();
    void btnExportClick();
    void mGetStockClick();
    void SpeedButton15Click();
    void SpeedButton16Click();
    void SpeedButton20Click();
    void SpeedButton21Click();
    void SpeedButton22Click();
    void RefreshGoodsList();
    void LoadGoodsPage();
    void InsertGoodsInfo(const TGoodsRecord& record);
    void UpdateGoodsInfo(const TGoodsRecord& record);
    void AddGoodsRow(const std::string& skuCode, const std::string& name, const std::string& englishName,
                     const std::string& barCode);
    void UpdateGoodsRow(const std::string& skuCode, const std::string& name, const std::string& englishName,
                        const std::string& barCode);
    std::string BuildInventoryQueryXml(const std::string& skuCode);
    // The stock query of one goods; true when the service answered it, take then reading the answer.
    bool SendInventoryQuery(const std::string& skuCode, const TTakeBusiness& take);

    bool bLoadingGoods = false;
    std::string sGoodsColumns = "skuCode,name,englishName,barCode";
    std::string sGoodsFilter;  // the SQL condition of the goods list; empty: all goods
    std::string sPageCommand;  // the paged-read host command built last
    std::int32_t iPageSize = 100;
    std::int32_t iPageCount = 0;
    std::int32_t iCurrentPage = 0;

    // The plug-in object's link; the window never frees it. The goods page sends with its settings, as Init
    // read them, not with the edits.
    TServiceLink* Link = nullptr;

    forms::TTabSheet* ts4 = nullptr;
    forms::TTabSheet* ts1 = nullptr;
    forms::TTabSheet* ts2 = nullptr;

    QGroupBox* grpSFBSet = nullptr;
    QCheckBox* chkEnable = nullptr;
    TDropDownList* cbbWareHouse = nullptr;
    QLineEdit* edtURL = nullptr;
    QLineEdit* edtUserName = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLineEdit* edtWarehouseID = nullptr;
    QLineEdit* edtCustomerid = nullptr;
    QLabel* Label4 = nullptr;

    QPushButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton3 = nullptr;

    QComboBox* cbbType = nullptr;
    QPushButton* btn1 = nullptr;
    QLabel* StatusBar1 = nullptr;
    QWidget* Panel4 = nullptr;
    QPushButton* SpeedButton15 = nullptr;
    QPushButton* SpeedButton16 = nullptr;
    QPushButton* SpeedButton20 = nullptr;
    QPushButton* SpeedButton21 = nullptr;
    QPushButton* SpeedButton22 = nullptr;
    QLabel* Label5 = nullptr;
    QMenu* pmMenu = nullptr;
    QAction* mGetStock = nullptr;

private:
    // The base page's settings in the page's order.
    std::vector<core::TCfgEdit> SettingEdits() const;
    void BuildBasePage();
    void BuildGoodsPage();
    // The goods page's paging bar, in its bottom panel beside the status bar.
    void BuildGoodsPager(QWidget* bottom, QHBoxLayout* status);
    // "Fun(GetPageData,...)" for the page, with the current columns and filter.
    std::string PageCommand(std::int32_t page, std::int32_t size, const char* order = "skuCode desc") const;
    // Opens the goods dialog for a new record or the stored one (by the button, not by its code: a stored
    // code may be empty); the accepted upload is stored.
    void EditGoods(const std::string& skuCode, bool modify);
};

}  // namespace ht
