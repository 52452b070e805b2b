// The supplier page of the SF settings window: the suppliers kept for the SF service and the upload of a new
// one.

#include <string>
#include <vector>

#include "core/bills.h"
#include "core/columns.h"
#include "core/hostlink.h"
#include "core/prompt.h"
#include "core/query.h"
#include "sf/createguest.h"
#include "sf/wmsinfo.h"

namespace sf {
namespace {

using Column = core::TColumn<TSupplierRecord>;

// The columns of G_Wms_SF_Bas_Customer, in the order of the insert.
constexpr Column kSupplierColumns[] = {
    {"CUSTOMERID", &TSupplierRecord::CustomerID, core::TColumnType::Whole},
    {"ACTIVE_FLAG", &TSupplierRecord::Active_Flag},
    {"Customer_Type", &TSupplierRecord::Customer_Type},
    {"Descr_C", &TSupplierRecord::Descr_C},
    {"Descr_E", &TSupplierRecord::Descr_E},
    {"Address1", &TSupplierRecord::Address1},
    {"City", &TSupplierRecord::City},
    {"Province", &TSupplierRecord::Province},
    {"Zip", &TSupplierRecord::Zip},
    {"Contact1", &TSupplierRecord::Contact1},
    {"Contact1_Tel1", &TSupplierRecord::Contact1_Tel1},
    {"Contact1_Tel2", &TSupplierRecord::Contact1_Tel2},
    {"Contact1_Email", &TSupplierRecord::Contact1_Email},
    {"Contact1_Fax", &TSupplierRecord::Contact1_Fax},
    {"Contact2", &TSupplierRecord::Contact2},
    {"Contact2_Tel1", &TSupplierRecord::Contact2_Tel1},
    {"Contact2_Tel2", &TSupplierRecord::Contact2_Tel2},
    {"Contact2_Email", &TSupplierRecord::Contact2_Email},
    {"Contact2_Fax", &TSupplierRecord::Contact2_Fax},
};

}  // namespace

// Hands the widgets to the members first and connects the handlers afterwards, since the handlers
// work on those members. The order of the search modes matters: SpeedButton2Click and
// ComboBox3Select test them by index, 0 for the code, 1 for the name and 2 for all.
void TfrmWMSSFInfo::BuildSupplierPage() {
    // The two middle columns keep the list's default width.
    core::TSearchPage page = AddSearchPage(
        "ts3", "供应商列表", "ComboBox3", {"按供应商代码查询", "按供应商名称查询", "显示全部"},
        "edtProviderID",
        {{"SpeedButton2", "查询"},
         {"btnAddProvider", "新建"},
         {"btnModProvider", "修改"},
         {"btnExportProvider", "导出"}},
        "lvProvider", {{"供应商名称", 150}, {"电话", 80}, {"省份", 100}, {"城市", 100}, {"邮政编码", 80}});
    ts3 = page.page;
    ComboBox3 = page.modes;
    edtProviderID = page.text;
    // The indexes follow the button list passed to AddSearchPage; reordering that list alone would
    // tie captions to the wrong handlers.
    SpeedButton2 = page.buttons[0];
    btnAddProvider = page.buttons[1];
    btnModProvider = page.buttons[2];
    btnExportProvider = page.buttons[3];
    lvProvider = page.list;
    forms::OnClick(SpeedButton2, this, forms::mrNone, [this] { SpeedButton2Click(); });
    forms::OnClick(btnAddProvider, this, forms::mrNone, [this] { btnAddProviderClick(); });
    forms::OnClick(btnModProvider, this, forms::mrNone, [this] { btnModProviderClick(); });
    forms::OnClick(btnExportProvider, this, forms::mrNone, [this] { btnExportProviderClick(); });
    // Qt emits activated only when the user chooses, and also when the current entry is chosen
    // again, so picking 显示全部 twice reloads the list.
    connect(ComboBox3, &QComboBox::activated, this,
            [this] { forms::RunHandler([this] { ComboBox3Select(); }); });
    lvProvider->OnDblClick = [this] { lvProviderDblClick(); };
}

// The condition goes into the SQL as it stands, right after "where": callers have to quote their
// values and may not pass an empty text.
void TfrmWMSSFInfo::FillCustomerList(const std::string& condition) {
    core::TQuery query("select * from G_Wms_SF_Bas_Customer where " + condition);
    // The id goes with the row, after the shown columns.
    std::vector<forms::TListItem> rows = core::ListItems(
        query.DataSet(), "Descr_C", {"Contact1_Tel1", "Province", "City", "Zip", "CustomerID"});
    // Cleared only once the new rows are read, so a query that throws leaves the old list on
    // screen.
    lvProvider->Clear();
    lvProvider->AddItems(std::move(rows));
}

void TfrmWMSSFInfo::LoadCustomerList(const std::string& customerType) {
    FillCustomerList("Customer_Type=" + core::QuotedStr(customerType));
}

// Searches suppliers by part of their code or name: mode 0 with the text 12 gives
// Customer_Type='VE' and CustomerID like '%12%'. Blank text, 显示全部 or no chosen mode (-1) lists
// them all.
void TfrmWMSSFInfo::SpeedButton2Click() {
    std::string condition = "Customer_Type='VE'";
    const std::string text = forms::TrimmedText(edtProviderID);
    const int mode = ComboBox3->currentIndex();
    if (!text.empty() && (mode == 0 || mode == 1))
        condition += std::string(" and ") + (mode == 0 ? "CustomerID" : "Descr_C") + " like " +
                     core::QuotedStr("%" + text + "%");
    FillCustomerList(condition);
}

// Only 显示全部 searches at once, and text left in the box is ignored then; the other modes wait for a
// click on the search button.
void TfrmWMSSFInfo::ComboBox3Select() {
    if (ComboBox3->currentIndex() == 2) SpeedButton2Click();
    forms::FocusIfCan(edtProviderID);
}

void TfrmWMSSFInfo::btnAddProviderClick() {
    TForm_CreateGuest dialog;
    // The flag is refreshed before it is copied, and the dialog has to hold link and flag before
    // it is shown.
    RefreshDebugFlag();
    dialog.Link = Link;
    dialog.IsDebug = bIsDebug;
    if (dialog.ShowModal() != forms::mrOk) return;
    InsertCustomer(dialog.SupplierRecord());
}

void TfrmWMSSFInfo::btnModProviderClick() {
    if (lvProvider->ItemIndex() < 0) forms::Application()->ShowMessage("请选择一条记录!");
}

void TfrmWMSSFInfo::lvProviderDblClick() { btnModProviderClick(); }

// The supplier list is not exported: the button does nothing.
void TfrmWMSSFInfo::btnExportProviderClick() {}

bool TfrmWMSSFInfo::InsertCustomer(const TSupplierRecord& r) {
    try {
        // One column table yields both the statement and the values, which keeps the two in the
        // same order.
        core::ExecRecord(core::InsertSql("G_Wms_SF_Bas_Customer", kSupplierColumns), kSupplierColumns, r);
    } catch (const std::exception& error) {
        // Only a supplier the service has taken comes here.
        core::ShowPrompt("保存失败：" + core::NotRecorded("供应商: " + r.CustomerID, error.what()));
        return false;
    }
    // Reached only after the insert, so a failed save adds no row. The new supplier is appended
    // without a fresh query and shows even if it does not match the current search.
    AddCustomerRow(r.CustomerID, r.Descr_C, r.Contact1_Tel1, r.Province, r.City, r.Zip);
    return true;
}

void TfrmWMSSFInfo::AddCustomerRow(const std::string& id, const std::string& name, const std::string& tel,
                                   const std::string& province, const std::string& city,
                                   const std::string& zip) {
    // Same order as in FillCustomerList, with the id last, behind the five titled columns.
    lvProvider->AddItem(name, {tel, province, city, zip, id});
}

}  // namespace sf
