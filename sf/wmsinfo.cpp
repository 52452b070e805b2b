#include "sf/wmsinfo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "core/global.h"
#include "core/prompt.h"
#include "sf/creategoods.h"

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

    core::TListPage carriers = AddCarrierPage("TabSheet1", "btnLogisAdd", "btnLogisExport");
    TabSheet1 = carriers.page;
    btnLogisAdd = carriers.buttons[0];
    btnLogisExport = carriers.buttons[1];
    TabSheet1->OnShow = [this] { TabSheet1Show(); };
    forms::OnClick(btnLogisAdd, this, forms::mrNone, [this] { btnLogisAddClick(); });
    lvLogistic->OnDblClick = [this] { btnLogisAddClick(); };

    core::TListPage warehouses = AddWarehousePage("ts5", "SpeedButton3", "SpeedButton4");
    ts5 = warehouses.page;
    SpeedButton3 = warehouses.buttons[0];
    SpeedButton4 = warehouses.buttons[1];
    forms::OnClick(SpeedButton3, this, forms::mrNone, [this] { SpeedButton3Click(); });
    lvWareHouseList->OnDblClick = [this] { SpeedButton3Click(); };

    ts3 = pgcMain->AddPage("ts3", "供应商列表");
    ts2 = pgcMain->AddPage("ts2", "商品列表");
    BuildGoodsPage();
    pgcMain->OnChange = [this] { pgcMainChange(); };
}

void TfrmWMSSFInfo::BuildBasePage() {
    auto* page = new QVBoxLayout(ts4);
    page->setContentsMargins(10, 8, 10, 8);

    grpSFBSet = new QGroupBox(forms::ToQString(" 基本配置"), ts4);
    grpSFBSet->setObjectName("grpSFBSet");
    auto* grid = new QGridLayout(grpSFBSet);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    int row = 0;
    auto addEdit = [&](const char* name, const char* label, bool required) {
        auto* edit = new QLineEdit(grpSFBSet);
        edit->setObjectName(name);
        grid->addWidget(forms::NewLabel(grpSFBSet, label, edit), row, 0, Qt::AlignRight);
        grid->addWidget(edit, row, 1);
        if (required) {
            QLabel* star = forms::NewLabel(grpSFBSet, "*", nullptr, true);
            forms::SetNotDescribed(star);
            grid->addWidget(star, row, 2);
        }
        ++row;
        return edit;
    };
    auto addNote = [&](const char* text, bool red = true) {
        grid->addWidget(forms::NewLabel(grpSFBSet, text, nullptr, red), row++, 0, 1, 3);
    };
    edtURL = addEdit("edtURL", "平台地址：", true);
    edtUserName = addEdit("edtUserName", "用户名：", true);
    edtPassword = addEdit("edtPassword", "密码：", true);
    forms::SetPasswordChar(edtPassword, '*');
    edtWarehouseID = addEdit("edtWarehouseID", "仓库ID：", true);
    edtCustID = addEdit("edtCustID", "货主ID：", true);
    addNote("注：平台地址,用户名,密码,仓库ID,货主ID由顺丰公司分配,请与顺丰公司联系,仓库ID指数据传输的WMS");
    addNote("物理仓库,如WH01");
    edtCustomerid = addEdit("edtCustomerid", "客户ID：", true);
    addNote("注：客户ID, 指定接口的客户, 由顺丰公司分配,请与顺丰公司联系,如WMSQT");
    edtDefaultTel = addEdit("edtDefaultTel", "默认收件电话：", false);
    addNote("注：出库单没有收件人电话时使用,11位手机号码,不填则用13800000000", false);
    page->addWidget(grpSFBSet);

    auto* debug = new QHBoxLayout;
    chkIsDebug = new QCheckBox(forms::ToQString("记录日志"), ts4);
    chkIsDebug->setObjectName("chkIsDebug");
    debug->addWidget(chkIsDebug);
    debug->addWidget(forms::NewLabel(ts4, "*注：默认不开启,开启该开关将输出日志信息,用于调试功能"));
    debug->addStretch(1);
    page->addLayout(debug);
    page->addWidget(
        forms::NewLabel(ts4, "*注：郑重提醒,修改配置后需要重启Zembrin3.1客户端", nullptr, true, 21));
    page->addStretch(1);

    btnSave = new QPushButton(forms::ToQString("保存"), ts4);
    btnSave->setObjectName("btnSave");
    btnSave->setAutoDefault(false);
    forms::OnClick(btnSave, this, forms::mrNone, [this] { btnSaveClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    page->addLayout(buttons);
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

void TfrmWMSSFInfo::LoadCustomerList(const std::string&) {}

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
    auto* layout = new QVBoxLayout(ts2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* panel = new QWidget(ts2);
    auto* bar = new QHBoxLayout(panel);
    bar->setContentsMargins(4, 4, 4, 4);
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName("ComboBox1");
    for (const char* mode : {"按产品代码查询", "按产品名称查询", "按条码查询", "显示全部"})
        ComboBox1->addItem(forms::ToQString(mode));
    ComboBox1->setCurrentIndex(0);
    bar->addWidget(ComboBox1);
    edtSkuCode = new QLineEdit(panel);
    edtSkuCode->setObjectName("edtSkuCode");
    bar->addWidget(edtSkuCode, 1);
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(forms::ToQString(caption), panel);
        b->setObjectName(name);
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    btnSearch = button("btnSearch", "查询");
    btnAddGoods = button("btnAddGoods", "新建");
    btnModGoods = button("btnModGoods", "修改");
    btnExport = button("btnExport", "导出");
    layout->addWidget(panel);

    lvGoods = new forms::TListView(ts2);
    lvGoods->setObjectName("lvGoods");
    lvGoods->SetGridLines(true);
    lvGoods->header()->setStretchLastSection(false);
    for (const auto& [caption, width] :
         std::initializer_list<std::pair<const char*, int>>{{"产品代码", 80},
                                                            {"产品名称", 120},
                                                            {"简称", 100},
                                                            {"Zembrin条码", 120},
                                                            {"商品条码", 120},
                                                            {"同步标志", 80}})
        lvGoods->AddColumn(caption, width);
    layout->addWidget(lvGoods, 1);

    forms::OnClick(btnSearch, this, forms::mrNone, [this] { btnSearchClick(); });
    forms::OnClick(btnAddGoods, this, forms::mrNone, [this] { btnAddGoodsClick(); });
    forms::OnClick(btnModGoods, this, forms::mrNone, [this] { btnModGoodsClick(); });
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { forms::RunHandler([this] { ComboBox1Select(); }); });
    lvGoods->OnDblClick = [this] { lvGoodsDblClick(); };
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
