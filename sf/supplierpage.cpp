// The supplier page of the SF settings window: the suppliers kept for the SF service and the upload of a new
// one.

#include <string>
#include <vector>

#include "core/bills.h"
#include "core/hostlink.h"
#include "core/prompt.h"
#include "core/query.h"
#include "sf/createguest.h"
#include "sf/wmsinfo.h"

namespace sf {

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
    SpeedButton2 = page.buttons[0];
    btnAddProvider = page.buttons[1];
    btnModProvider = page.buttons[2];
    btnExportProvider = page.buttons[3];
    lvProvider = page.list;
    forms::OnClick(SpeedButton2, this, forms::mrNone, [this] { SpeedButton2Click(); });
    forms::OnClick(btnAddProvider, this, forms::mrNone, [this] { btnAddProviderClick(); });
    forms::OnClick(btnModProvider, this, forms::mrNone, [this] { btnModProviderClick(); });
    forms::OnClick(btnExportProvider, this, forms::mrNone, [this] { btnExportProviderClick(); });
    connect(ComboBox3, &QComboBox::activated, this,
            [this] { forms::RunHandler([this] { ComboBox3Select(); }); });
    lvProvider->OnDblClick = [this] { lvProviderDblClick(); };
}

void TfrmWMSSFInfo::FillCustomerList(const std::string& condition) {
    core::TQuery query("select * from G_Wms_SF_Bas_Customer where " + condition);
    // The id goes with the row, after the shown columns.
    std::vector<forms::TListItem> rows = core::ListItems(
        query.DataSet(), "Descr_C", {"Contact1_Tel1", "Province", "City", "Zip", "CustomerID"});
    lvProvider->Clear();
    lvProvider->AddItems(std::move(rows));
}

void TfrmWMSSFInfo::LoadCustomerList(const std::string& customerType) {
    FillCustomerList("Customer_Type=" + core::QuotedStr(customerType));
}

void TfrmWMSSFInfo::SpeedButton2Click() {
    std::string condition = "Customer_Type='VE'";
    const std::string text = forms::TrimmedText(edtProviderID);
    const int mode = ComboBox3->currentIndex();
    if (!text.empty() && (mode == 0 || mode == 1))
        condition += std::string(" and ") + (mode == 0 ? "CustomerID" : "Descr_C") + " like " +
                     core::QuotedStr("%" + text + "%");
    FillCustomerList(condition);
}

void TfrmWMSSFInfo::ComboBox3Select() {
    if (ComboBox3->currentIndex() == 2) SpeedButton2Click();
    forms::FocusIfCan(edtProviderID);
}

void TfrmWMSSFInfo::btnAddProviderClick() {
    TForm_CreateGuest dialog;
    RefreshDebugFlag();
    dialog.Link = Link;
    dialog.IsDebug = bIsDebug;
    if (dialog.ShowModal() != forms::mrOk) return;
    auto t = [](const QLineEdit* edit) { return forms::TrimmedText(edit); };
    InsertCustomer({dialog.CustomerID, "VE", "Y", t(dialog.edtCustomerName), t(dialog.edtShortName),
                    t(dialog.edtAddress), t(dialog.edtCity), t(dialog.edtProvince), t(dialog.edtZIP),
                    t(dialog.edtCONTACT1), t(dialog.edtCONTACT1_TEL1), t(dialog.edtCONTACT1_TEL2),
                    t(dialog.edtCONTACT1_FAX), t(dialog.edtCONTACT1_EMAIL), t(dialog.edtCONTACT2),
                    t(dialog.edtCONTACT2_TEL1), t(dialog.edtCONTACT2_TEL2), t(dialog.edtCONTACT2_FAX),
                    t(dialog.edtCONTACT2_EMAIL)});
}

void TfrmWMSSFInfo::btnModProviderClick() {
    if (lvProvider->ItemIndex() < 0) forms::Application()->ShowMessage("请选择一条记录!");
}

void TfrmWMSSFInfo::lvProviderDblClick() { btnModProviderClick(); }

// The supplier list is not exported: the button does nothing.
void TfrmWMSSFInfo::btnExportProviderClick() {}

bool TfrmWMSSFInfo::InsertCustomer(const std::vector<std::string>& v) {
    // The values come in the argument order (..., fax, e-mail), the columns hold e-mail before fax.
    const std::string sql =
        "insert into G_Wms_SF_Bas_Customer(CustomerID, Active_Flag, Customer_Type, Descr_C, Descr_E, "
        "Address1, "
        "City, Province, Zip, Contact1, Contact1_Tel1, Contact1_Tel2, Contact1_Email, Contact1_Fax, "
        "Contact2, "
        "Contact2_Tel1, Contact2_Tel2, Contact2_Email, Contact2_Fax) values(:CUSTOMERID, :ACTIVE_FLAG, "
        ":Customer_Type, :Descr_C, :Descr_E, :Address1, :City, :Province, :Zip, :Contact1, :Contact1_Tel1, "
        ":Contact1_Tel2, :Contact1_Email, :Contact1_Fax, :Contact2, :Contact2_Tel1, :Contact2_Tel2, "
        ":Contact2_Email, :Contact2_Fax)";
    try {
        core::TStatement statement(sql);
        statement.Integer("CUSTOMERID", v[0]);
        const std::pair<const char*, size_t> texts[] = {
            {"Customer_Type", 1},   {"ACTIVE_FLAG", 2},
            {"Descr_C", 3},         {"Descr_E", 4},
            {"Address1", 5},        {"City", 6},
            {"Province", 7},        {"Zip", 8},
            {"Contact1", 9},        {"Contact1_Tel1", 10},
            {"Contact1_Tel2", 11},  {"Contact1_Fax", 12},
            {"Contact1_Email", 13}, {"Contact2", 14},
            {"Contact2_Tel1", 15},  {"Contact2_Tel2", 16},
            {"Contact2_Fax", 17},   {"Contact2_Email", 18},
        };
        for (const auto& [name, index] : texts) statement.String(name, v.at(index));
        statement.Exec();
    } catch (const std::exception& error) {
        // Only a supplier the service has taken comes here.
        core::ShowPrompt("保存失败：" + core::NotRecorded("供应商: " + v[0], error.what()));
        return false;
    }
    AddCustomerRow(v[0], v[1], v[3], v[10], v[7], v[6], v[8]);
    return true;
}

void TfrmWMSSFInfo::AddCustomerRow(const std::string& id, const std::string&, const std::string& name,
                                   const std::string& tel, const std::string& province,
                                   const std::string& city, const std::string& zip) {
    lvProvider->AddItem(name, {tel, province, city, zip, id});
}

}  // namespace sf
