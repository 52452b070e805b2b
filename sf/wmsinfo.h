#pragma once
// The SF settings window: service settings and debug switch, carrier and warehouse mapping, suppliers and
// goods. The window and its first three pages are in wmsinfo.cpp, the supplier page in supplierpage.cpp, the
// goods page in goodspage.cpp.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <cstdint>
#include <string>
#include <vector>

#include "core/settingswindow.h"

namespace sf {

class TServiceLink;
struct TGoodsRecord;
struct TSupplierRecord;

class TfrmWMSSFInfo : public core::TSettingsWindow {
    Q_OBJECT
public:
    explicit TfrmWMSSFInfo(QWidget* owner = nullptr);

    // Fills the window from the client's settings; called once after the link is set.
    void LoadSettings();

    void pgcMainChange();
    void TabSheet1Show();
    void btnSaveClick();
    void btnLogisAddClick();
    void SpeedButton3Click();

    // The goods page (goodspage.cpp).
    void LoadSkuList();
    void btnSearchClick();
    void ComboBox1Select();
    void btnAddGoodsClick();
    void btnModGoodsClick();
    void lvGoodsDblClick();
    // Stores a new record and appends its row; a record the database refuses is shown and adds no row.
    // accepted names goods the service has taken ("" for goods only saved), which the refusal's box names.
    bool InsertSku(const TGoodsRecord& record, const std::string& accepted);
    // Rewrites the record of record.SKU and the selected row; the gift flag and ACTIVE_FLAG stay.
    bool UpdateSku(const TGoodsRecord& record, const std::string& accepted);
    // Stores the upload status and shows its text in the row of that goods code.
    void SetSkuStatus(const std::string& sku, std::int32_t result);

    // The supplier page (supplierpage.cpp).
    void LoadCustomerList(const std::string& customerType);
    void SpeedButton2Click();
    void ComboBox3Select();
    void btnAddProviderClick();
    void btnModProviderClick();
    void lvProviderDblClick();
    void btnExportProviderClick();
    // Stores an accepted supplier and appends its row; a row the database refuses is shown and not appended.
    bool InsertCustomer(const TSupplierRecord& record);
    void AddCustomerRow(const std::string& id, const std::string& name, const std::string& tel,
                        const std::string& province, const std::string& city, const std::string& zip);

    // The plug-in object's link to the service: the upload dialogs post through it, with the settings as
    // Init read them, not the edits.
    TServiceLink* Link = nullptr;

    // The pages: base, carriers, warehouses, suppliers, goods.
    forms::TTabSheet *ts4 = nullptr, *TabSheet1 = nullptr, *ts5 = nullptr, *ts3 = nullptr, *ts2 = nullptr;

    QGroupBox* grpSFBSet = nullptr;
    QLineEdit *edtURL = nullptr, *edtUserName = nullptr, *edtPassword = nullptr, *edtWarehouseID = nullptr,
              *edtCustID = nullptr, *edtCustomerid = nullptr, *edtDefaultTel = nullptr;

    // The mapping pages' buttons.
    QPushButton *btnLogisAdd = nullptr, *btnLogisExport = nullptr, *SpeedButton3 = nullptr,
                *SpeedButton4 = nullptr;

    QComboBox* ComboBox3 = nullptr;
    QLineEdit* edtProviderID = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* btnAddProvider = nullptr;
    QPushButton* btnModProvider = nullptr;
    QPushButton* btnExportProvider = nullptr;
    forms::TListView* lvProvider = nullptr;

private:
    // The base page's settings in the page's order.
    std::vector<core::TCfgEdit> SettingEdits() const;
    void BuildBasePage();
    void BuildGoodsPage();
    void BuildSupplierPage();
    // The supplier list from the rows that meet the condition.
    void FillCustomerList(const std::string& condition);
    // The goods list from the records that meet the condition ("" for all).
    void FillSkuList(const std::string& condition);
    // Opens the goods dialog for a new record (empty sku) or the record of sku; the dialog's outcome is
    // stored when it closes with OK.
    void EditGoods(const std::string& sku);
};

}  // namespace sf
