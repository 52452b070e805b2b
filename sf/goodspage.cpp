// The goods page of the SF settings window: the goods records kept for the SF service, their upload and its
// status.

#include "core/bills.h"
#include "core/hostlink.h"
#include "core/prompt.h"
#include "core/query.h"
#include "platform/text/text.h"
#include "sf/creategoods.h"
#include "sf/wmsinfo.h"

namespace sf {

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

// The parameters of the goods statements that the statement holds, typed as the columns; an empty number
// binds as NULL.
void BindSku(core::TStatement& statement, const TSkuRecord& r) {
    auto text = [&](const char* name, const std::string& value) {
        if (statement.Has(name)) statement.String(name, value);
    };
    auto money = [&](const char* name, const std::string& value) {
        if (statement.Has(name)) statement.Currency(name, value);
    };
    auto whole = [&](const char* name, const std::string& value) {
        if (statement.Has(name)) statement.Integer(name, value);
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
        core::TStatement statement(sql);
        BindSku(statement, record);
        statement.Exec();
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
    dialog.Link = Link;
    dialog.EditSku = sku;
    dialog.IsModify = !sku.empty();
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
    core::ExecSql("update G_Wms_SF_Bas_SKU set Status=" + text::IntToStr(result) +
                  " where SKU=" + core::QuotedStr(sku));
    for (int row = lvGoods->Count() - 1; row >= 0; --row)
        if (lvGoods->Item(row).Caption == sku) {
            lvGoods->SetSubItem(row, 4, StatusText(text::IntToStr(result)));
            break;
        }
}

}  // namespace sf
