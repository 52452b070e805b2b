#include "sf/wmsinfo.h"

#include <QVBoxLayout>

#include "core/hostlink.h"
#include "core/prompt.h"
#include "core/query.h"
#include "sf/creategoods.h"
#include "sf/createguest.h"

namespace sf {
namespace {

const core::TMappingWords kWords{
    .carrierTable = "G_Wms_SF_LogisticInfo",
    .carrierNote = "注:WMS承运商代码请联系顺丰负责人提供分配",
    .warehouseTable = "G_Wms_SF_WareHouseList",
    .warehouseNote = "注:WMS仓库代码请联系顺丰负责人提供分配",
    .dllName = "WmsLinkSF.dll",
};

// The consignee telephone of stock-outs without their own; empty keeps the built-in one.
constexpr const char* kDefaultTelKey = "WMSSFDEFAULTTEL";

bool IsMobileNumber(const std::string& tel) {
    if (tel.size() != 11) return false;
    for (char c : tel)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

TfrmWMSSFInfo::TfrmWMSSFInfo(QWidget* owner)
    : core::TSettingsWindow(kWords, "顺丰仓储接口配置", 640, 446, owner) {
    ts4 = pgcMain->AddPage("ts4", "系统基础配置");
    BuildBasePage();

    core::TListPage carriers =
        AddCarrierPage("TabSheet1", "btnLogisAdd", "btnLogisExport", [this] { btnLogisAddClick(); });
    TabSheet1 = carriers.page;
    btnLogisAdd = carriers.buttons[0];
    btnLogisExport = carriers.buttons[1];
    TabSheet1->OnShow = [this] { TabSheet1Show(); };

    core::TListPage warehouses =
        AddWarehousePage("ts5", "SpeedButton3", "SpeedButton4", [this] { SpeedButton3Click(); });
    ts5 = warehouses.page;
    SpeedButton3 = warehouses.buttons[0];
    SpeedButton4 = warehouses.buttons[1];

    BuildSupplierPage();
    BuildGoodsPage();
    pgcMain->OnChange = [this] { pgcMainChange(); };
}

void TfrmWMSSFInfo::BuildBasePage() {
    auto* page = new QVBoxLayout(ts4);
    page->setContentsMargins(10, 8, 10, 8);

    core::TSettingsGroup group(ts4, "grpSFBSet");
    grpSFBSet = group.box;
    edtURL = group.AddEdit("edtURL", "平台地址：");
    edtUserName = group.AddEdit("edtUserName", "用户名：");
    edtPassword = group.AddEdit("edtPassword", "密码：");
    forms::SetPasswordChar(edtPassword, '*');
    edtWarehouseID = group.AddEdit("edtWarehouseID", "仓库ID：");
    edtCustID = group.AddEdit("edtCustID", "货主ID：");
    group.AddNote(
        "注：平台地址,用户名,密码,仓库ID,货主ID由顺丰公司分配,请与顺丰公司联系,仓库ID指数据传输的WMS");
    group.AddNote("物理仓库,如WH01");
    edtCustomerid = group.AddEdit("edtCustomerid", "客户ID：");
    group.AddNote("注：客户ID, 指定接口的客户, 由顺丰公司分配,请与顺丰公司联系,如WMSQT");
    edtDefaultTel = group.AddEdit("edtDefaultTel", "默认收件电话：", false);
    group.AddNote("注：出库单没有收件人电话时使用,11位手机号码,不填则用13800000000", false);
    page->addWidget(grpSFBSet);

    AddBasePageFoot(ts4, page, "*注：郑重提醒,修改配置后需要重启Zembrin3.1客户端",
                    [this] { btnSaveClick(); });
}

void TfrmWMSSFInfo::LoadSettings() {
    ShowDebugFlag();
    LoadCarrierList();
    LoadWarehouseList();
    core::LoadCfgEdits({{"WMSSFURL", edtURL},
                        {"WMSSFUSERNAME", edtUserName},
                        {"WMSSFPASSWORD", edtPassword},
                        {"WMSSFWAREHOUSEID", edtWarehouseID},
                        {"WMSSFCUSTID", edtCustID},
                        {"WMSSFCUSTOMERID", edtCustomerid},
                        {kDefaultTelKey, edtDefaultTel}});
}

void TfrmWMSSFInfo::pgcMainChange() {
    if (pgcMain->ActivePage() == ts3)
        LoadCustomerList("VE");
    else if (pgcMain->ActivePage() == ts2)
        LoadSkuList();
}

void TfrmWMSSFInfo::TabSheet1Show() { LoadCarrierList(); }

void TfrmWMSSFInfo::btnSaveClick() {
    if (!core::CheckRequired({{edtURL, "请输入平台地址!"},
                              {edtUserName, "请输入用户名!"},
                              {edtPassword, "请输入密码!"},
                              {edtWarehouseID, "请输入仓库ID!"},
                              {edtCustID, "请输入货主ID!"},
                              {edtCustomerid, "请输入客户ID!"}}))
        return;
    const std::string tel = forms::TrimmedText(edtDefaultTel);
    if (!tel.empty() && !IsMobileNumber(tel)) {
        core::ShowPrompt("默认收件电话须为11位手机号码!");
        forms::FocusIfCan(edtDefaultTel);
        return;
    }
    core::RunSave([&] {
        core::UpdateCfg("WMSSFURL", forms::TrimmedText(edtURL));
        core::UpdateCfg("WMSSFUSERNAME", forms::TrimmedText(edtUserName));
        core::UpdateCfgParameter("WMSSFPASSWORD", forms::TrimmedText(edtPassword));
        core::UpdateCfg("WMSSFWAREHOUSEID", forms::TrimmedText(edtWarehouseID));
        core::UpdateCfg("WMSSFCUSTID", forms::TrimmedText(edtCustID));
        core::UpdateCfg("WMSSFCUSTOMERID", forms::TrimmedText(edtCustomerid));
        core::UpdateCfg(kDefaultTelKey, tel);
        SaveDebugFlag();
    });
}

void TfrmWMSSFInfo::btnLogisAddClick() { EditCarrierMapping(); }

void TfrmWMSSFInfo::SpeedButton3Click() { EditWarehouseMapping(); }

TSkuRecord TSkuRecord::Of(const TForm_CreateGoods& d) {
    auto t = [](const QLineEdit* edit) { return forms::TrimmedText(edit); };
    return {t(d.edtSkuid),
            t(d.edtCustomerID),
            t(d.edtDescr_C),
            t(d.edtDescr_E),
            t(d.edtGROSSWEIGHT),
            t(d.edtNETWEIGHT),
            "0",
            t(d.edtCUBE),
            t(d.edtPRICE),
            t(d.edtSKULENGTH),
            t(d.edtSKUWIDTH),
            t(d.edtSKUHIGH),
            t(d.edtBarcode),
            t(d.edtALTERNATE_SKU2),
            t(d.edtSKU_GROUP1),
            t(d.edtSKU_GROUP2),
            t(d.edtSKU_GROUP3),
            t(d.edtSKU_GROUP4),
            "",
            t(d.edtFreightClass),
            t(d.edtShelfLife),
            d.GoodsID,
            d.SpecID,
            t(d.edtbGift),
            t(d.edtALTERNATE_SKU4)};
}

namespace {

std::string StatusText(const std::string& status) {
    if (status == "1") return "同步成功";
    if (status == "-1") return "同步失败";
    return "";
}

// The parameters of the goods statements, typed as the columns; an empty number binds as NULL.
void SetSkuParameters(TParameters& params, const TSkuRecord& r) {
    auto text = [&](const char* name, const std::string& value) {
        if (const auto* p = params.FindParam(name)) params.ParamByName(p->Name).SetString(value);
    };
    auto money = [&](const char* name, const std::string& value) {
        if (const auto* p = params.FindParam(name)) params.ParamByName(p->Name).SetCurrency(value);
    };
    auto whole = [&](const char* name, const std::string& value) {
        if (const auto* p = params.FindParam(name)) params.ParamByName(p->Name).SetInteger(value);
    };
    text("SKU", r.SKU);
    text("CustomerID", r.CustomerID);
    text("Descr_C", r.Descr_C);
    text("Descr_E", r.Descr_E);
    money("GrossWeight", r.GrossWeight);
    money("NetWeight", r.NetWeight);
    money("Tare", r.Tare);
    money("Cube", r.Cube);
    money("price", r.price);
    money("SKULength", r.SKULength);
    money("SKUWidth", r.SKUWidth);
    money("SKUHigh", r.SKUHigh);
    text("Alternate_SKU1", r.Alternate_SKU1);
    text("Alternate_SKU2", r.Alternate_SKU2);
    text("Alternate_SKU4", r.Alternate_SKU4);
    text("SKU_Group1", r.SKU_Group1);
    text("SKU_Group2", r.SKU_Group2);
    text("SKU_Group3", r.SKU_Group3);
    text("SKU_Group4", r.SKU_Group4);
    text("NOTES", r.NOTES);
    text("FreightClass", r.FreightClass);
    whole("ShelfLife", r.ShelfLife);
    text("ACTIVE_FLAG", "Y");
    whole("GoodsID", r.GoodsID);
    whole("SpecID", r.SpecID);
    whole("bGift", r.Gift == "是" ? "1" : "0");
}

// Runs a goods statement; a refusal is shown and gives false.
bool ExecSku(const std::string& sql, const TSkuRecord& record) {
    try {
        TParameters params = TParameters::ParseSQL(sql);
        SetSkuParameters(params, record);
        core::Database().ExecSQL(sql, &params, 0);
        return true;
    } catch (const std::exception& error) {
        core::ShowPrompt(std::string("保存失败：") + error.what());
        return false;
    }
}

}  // namespace

void TfrmWMSSFInfo::BuildGoodsPage() {
    ts2 = AddGoodsPage("ts2", "商品列表",
                       {.modes = {"按产品代码查询", "按产品名称查询", "按条码查询", "显示全部"},
                        .columns = {{"产品代码", 80},
                                    {"产品名称", 120},
                                    {"简称", 100},
                                    {"Zembrin条码", 120},
                                    {"商品条码", 120},
                                    {"同步标志", 80}}})
              .page;
    forms::OnClick(btnSearch, this, forms::mrNone, [this] { btnSearchClick(); });
    forms::OnClick(btnAddGoods, this, forms::mrNone, [this] { btnAddGoodsClick(); });
    forms::OnClick(btnModGoods, this, forms::mrNone, [this] { btnModGoodsClick(); });
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { forms::RunHandler([this] { ComboBox1Select(); }); });
    lvGoods->OnDblClick = [this] { lvGoodsDblClick(); };
}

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
    connect(ComboBox3, &QComboBox::activated, this,
            [this] { forms::RunHandler([this] { ComboBox3Select(); }); });
    lvProvider->OnDblClick = [this] { lvProviderDblClick(); };
}

void TfrmWMSSFInfo::FillCustomerList(const std::string& condition) {
    core::TQuery query("select * from G_Wms_SF_Bas_Customer where " + condition);
    TDataSet& ds = query.DataSet();
    std::vector<forms::TListItem> rows;
    const TDataSet& row = ds;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        auto f = [&](const char* name) { return core::FieldText(row, name); };
        // The id goes with the row, after the shown columns.
        rows.push_back(
            {f("Descr_C"), {f("Contact1_Tel1"), f("Province"), f("City"), f("Zip"), f("CustomerID")}});
    }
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
    dialog.WMSSFURL = WMSSFURL;
    dialog.WMSSFUSERNAME = WMSSFUSERNAME;
    dialog.WMSSFPASSWORD = WMSSFPASSWORD;
    dialog.WMSSFWAREHOUSEID = WMSSFWAREHOUSEID;
    dialog.WMSSFCUSTOMERID = WMSSFCUSTOMERID;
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
        TParameters params = TParameters::ParseSQL(sql);
        params.ParamByName("CUSTOMERID").SetInteger(v[0]);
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
        for (const auto& [name, index] : texts) params.ParamByName(name).SetString(v.at(index));
        core::Database().ExecSQL(sql, &params, 0);
    } catch (const std::exception& error) {
        core::ShowPrompt(std::string("保存失败：") + error.what());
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

void TfrmWMSSFInfo::FillSkuList(const std::string& condition) {
    core::TQuery query("select * from G_Wms_SF_Bas_SKU" + (condition.empty() ? "" : " where " + condition));
    TDataSet& ds = query.DataSet();
    std::vector<forms::TListItem> rows;
    rows.reserve(static_cast<size_t>(ds.RecordCount()));
    const TDataSet& row = ds;
    for (ds.First(); !ds.Eof(); ds.Next())
        rows.push_back({core::FieldText(row, "SKU"),
                        {core::FieldText(row, "Descr_C"), core::FieldText(row, "Descr_E"),
                         core::FieldText(row, "Alternate_SKU1"), core::FieldText(row, "Alternate_SKU4"),
                         StatusText(core::FieldText(row, "Status"))}});
    lvGoods->Clear();
    lvGoods->AddItems(std::move(rows));
}

void TfrmWMSSFInfo::LoadSkuList() { FillSkuList(""); }

void TfrmWMSSFInfo::btnSearchClick() {
    const std::string text = forms::TrimmedText(edtSkuCode);
    static const char* const kColumns[] = {"SKU", "Descr_C", "Alternate_SKU1"};
    const int mode = ComboBox1->currentIndex();
    if (text.empty() || mode < 0 || mode > 2) return FillSkuList("");
    FillSkuList(std::string(kColumns[mode]) + " like " + core::QuotedStr("%" + text + "%"));
}

void TfrmWMSSFInfo::ComboBox1Select() {
    if (ComboBox1->currentIndex() == 3) btnSearchClick();
    forms::FocusIfCan(edtSkuCode);
}

void TfrmWMSSFInfo::btnAddGoodsClick() { EditGoods(""); }

void TfrmWMSSFInfo::btnModGoodsClick() {
    int row = lvGoods->ItemIndex();
    if (row < 0) {
        forms::Application()->ShowMessage("请选择一条记录!");
        return;
    }
    EditGoods(lvGoods->Item(row).Caption);
}

void TfrmWMSSFInfo::lvGoodsDblClick() { btnModGoodsClick(); }

void TfrmWMSSFInfo::EditGoods(const std::string& sku) {
    TForm_CreateGoods dialog;
    RefreshDebugFlag();
    dialog.EditSku = sku;
    dialog.IsModify = !sku.empty();
    dialog.WMSSFURL = WMSSFURL;
    dialog.WMSSFUSERNAME = WMSSFUSERNAME;
    dialog.WMSSFPASSWORD = WMSSFPASSWORD;
    dialog.WMSSFWAREHOUSEID = WMSSFWAREHOUSEID;
    dialog.WMSSFCUSTOMERID = WMSSFCUSTOMERID;
    dialog.WMSSFCUSTID = WMSSFCUSTID;
    dialog.IsDebug = bIsDebug;
    if (dialog.ShowModal() != forms::mrOk) return;
    const TSkuRecord record = TSkuRecord::Of(dialog);
    if (!(dialog.IsModify ? UpdateSku(record) : InsertSku(record))) return;
    SetSkuStatus(forms::TrimmedText(dialog.edtSkuid), dialog.SyncResult);
}

bool TfrmWMSSFInfo::InsertSku(const TSkuRecord& r) {
    if (!ExecSku(
            "insert into G_Wms_SF_Bas_SKU(SKU, CustomerID, Descr_C, Descr_E, GrossWeight, NetWeight, Tare, "
            "Cube, price, SKULength, SKUWidth, SKUHigh, Alternate_SKU1, Alternate_SKU2, SKU_Group1, "
            "SKU_Group2, SKU_Group3, SKU_Group4, NOTES, FreightClass, ShelfLife, ACTIVE_FLAG, GoodsID, "
            "SpecID, bGift, Alternate_SKU4) values(:SKU, :CustomerID, :Descr_C, :Descr_E, :GrossWeight, "
            ":NetWeight, :Tare, :Cube, :price, :SKULength, :SKUWidth, :SKUHigh, :Alternate_SKU1, "
            ":Alternate_SKU2, :SKU_Group1, :SKU_Group2, :SKU_Group3, :SKU_Group4, :NOTES, :FreightClass, "
            ":ShelfLife, :ACTIVE_FLAG, :GoodsID, :SpecID, :bGift, :Alternate_SKU4)",
            r))
        return false;
    AddSkuRow(r.SKU, r.Descr_C, r.Descr_E, r.Alternate_SKU1, r.Alternate_SKU4);
    return true;
}

bool TfrmWMSSFInfo::UpdateSku(const TSkuRecord& r) {
    if (!ExecSku(
            "update G_Wms_SF_Bas_SKU set CustomerID=:CustomerID, Descr_C=:Descr_C, Descr_E=:Descr_E, "
            "GrossWeight=:GrossWeight, NetWeight=:NetWeight, Tare=:Tare, Cube=:Cube, price=:price, "
            "SKULength=:SKULength, SKUWidth=:SKUWidth, SKUHigh=:SKUHigh, Alternate_SKU1=:Alternate_SKU1, "
            "Alternate_SKU2=:Alternate_SKU2, SKU_Group1=:SKU_Group1, SKU_Group2=:SKU_Group2, "
            "SKU_Group3=:SKU_Group3, SKU_Group4=:SKU_Group4, NOTES=:NOTES, FreightClass=:FreightClass, "
            "ShelfLife=:ShelfLife, GoodsID=:GoodsID, SpecID=:SpecID, Alternate_SKU4=:Alternate_SKU4 "
            "where SKU=:SKU",
            r))
        return false;
    UpdateSkuRow(r.SKU, r.Descr_C, r.Descr_E, r.Alternate_SKU1, r.Alternate_SKU4);
    return true;
}

void TfrmWMSSFInfo::SetSkuStatus(const std::string& sku, std::int32_t result) {
    core::Database().ExecSQL(
        "update G_Wms_SF_Bas_SKU set Status=" + text::IntToStr(result) + " where SKU=" + core::QuotedStr(sku),
        nullptr, 0);
    for (int row = lvGoods->Count() - 1; row >= 0; --row)
        if (lvGoods->Item(row).Caption == sku) {
            lvGoods->SetSubItem(row, 4, StatusText(text::IntToStr(result)));
            break;
        }
}

}  // namespace sf
