// The goods page of the SF settings window: the goods records kept for the SF service, their upload and its
// status.

#include "core/bills.h"
#include "core/columns.h"
#include "core/hostlink.h"
#include "core/prompt.h"
#include "core/query.h"
#include "platform/text/text.h"
#include "sf/creategoods.h"
#include "sf/wmsinfo.h"

namespace sf {

namespace {

// Any other status, such as "0" for goods kept without upload or an empty one, shows as blank.
std::string StatusText(const std::string& status) {
    if (status == "1") return "同步成功";
    if (status == "-1") return "同步失败";
    return "";
}

using Column = core::TColumn<TGoodsRecord>;
// Every member of TGoodsRecord is a string, so these types are what tells a numeric column such as
// GrossWeight from a text column such as SKU.
constexpr core::TColumnType kNumber = core::TColumnType::Number, kWhole = core::TColumnType::Whole;

// The columns of G_Wms_SF_Bas_SKU the record holds, in the order of the insert; Status is SetSkuStatus's.
constexpr Column kGoodsColumns[] = {
    {"SKU", &TGoodsRecord::SKU},
    {"CustomerID", &TGoodsRecord::CustomerID},
    {"Descr_C", &TGoodsRecord::Descr_C},
    {"Descr_E", &TGoodsRecord::Descr_E},
    {"GrossWeight", &TGoodsRecord::GrossWeight, kNumber},
    {"NetWeight", &TGoodsRecord::NetWeight, kNumber},
    {"Tare", &TGoodsRecord::Tare, kNumber},
    {"Cube", &TGoodsRecord::Cube, kNumber},
    {"price", &TGoodsRecord::price, kNumber},
    {"SKULength", &TGoodsRecord::SKULength, kNumber},
    {"SKUWidth", &TGoodsRecord::SKUWidth, kNumber},
    {"SKUHigh", &TGoodsRecord::SKUHigh, kNumber},
    {"Alternate_SKU1", &TGoodsRecord::Alternate_SKU1},
    {"Alternate_SKU2", &TGoodsRecord::Alternate_SKU2},
    {"SKU_Group1", &TGoodsRecord::SKU_Group1},
    {"SKU_Group2", &TGoodsRecord::SKU_Group2},
    {"SKU_Group3", &TGoodsRecord::SKU_Group3},
    {"SKU_Group4", &TGoodsRecord::SKU_Group4},
    {"NOTES", &TGoodsRecord::NOTES},
    {"FreightClass", &TGoodsRecord::FreightClass},
    {"ShelfLife", &TGoodsRecord::ShelfLife, kWhole},
    {"ACTIVE_FLAG", &TGoodsRecord::ACTIVE_FLAG},
    {"GoodsID", &TGoodsRecord::GoodsID, kWhole},
    {"SpecID", &TGoodsRecord::SpecID, kWhole},
    {"bGift", &TGoodsRecord::bGift, kWhole},
    {"Alternate_SKU4", &TGoodsRecord::Alternate_SKU4},
};

// Runs a goods statement with the record's values of the columns it names; a refusal is shown and gives
// false. Where the service has taken the goods (accepted names them) the box says so.
bool ExecSku(const std::string& sql, const TGoodsRecord& record, const std::string& accepted) {
    // The exception ends here and becomes false, on which InsertSku and UpdateSku leave the list
    // alone and EditGoods writes no status.
    try {
        core::ExecRecord(sql, kGoodsColumns, record);
        return true;
    } catch (const std::exception& error) {
        core::ShowPrompt(std::string("保存失败：") + (accepted.empty()
                                                          ? std::string(error.what())
                                                          : core::NotRecorded(accepted, error.what())));
        return false;
    }
}

}  // namespace

// The order of the modes is a contract with btnSearchClick and ComboBox1Select: 0 to 2 pick the
// column to search, 3 shows all. The list columns likewise match FillSkuList, the first being the
// row's caption and the other five its sub-items 0 to 4.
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
    // Qt sends activated only for a choice by the user, also when the same entry is chosen again,
    // so choosing "显示全部" twice reloads the list twice.
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { forms::RunHandler([this] { ComboBox1Select(); }); });
    lvGoods->OnDblClick = [this] { lvGoodsDblClick(); };
}

// The condition is SQL placed as it is after "where", so the caller must quote its values; an
// empty one reads the whole table.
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
    // The list is cleared only once all rows have been read, so an exception from the query leaves
    // the old rows in place.
    lvGoods->Clear();
    lvGoods->AddItems(std::move(rows));
}

void TfrmWMSSFInfo::LoadSkuList() { FillSkuList(""); }

void TfrmWMSSFInfo::btnSearchClick() {
    const std::string text = forms::TrimmedText(edtSkuCode);
    static const char* const kColumns[] = {"SKU", "Descr_C", "Alternate_SKU1"};
    const int mode = ComboBox1->currentIndex();
    // This also keeps the index within kColumns: it is -1 when nothing is selected and 3 for
    // "显示全部".
    if (text.empty() || mode < 0 || mode > 2) return FillSkuList("");
    // Mode 0 with the text "A1" gives SKU like '%A1%', a match anywhere in the code.
    FillSkuList(std::string(kColumns[mode]) + " like " + core::QuotedStr("%" + text + "%"));
}

// Only "显示全部" searches at once; the other modes need a text first, so the focus moves to its edit.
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
    // The caption is the SKU, as FillSkuList sets it, and it is what EditGoods looks the record up
    // by.
    EditGoods(lvGoods->Item(row).Caption);
}

void TfrmWMSSFInfo::lvGoodsDblClick() { btnModGoodsClick(); }

// An empty sku enters new goods, any other changes that record. The record is written before its
// status, because SetSkuStatus updates by SKU and needs the row to be there.
void TfrmWMSSFInfo::EditGoods(const std::string& sku) {
    TForm_CreateGoods dialog;
    // Must come before bIsDebug is copied into the dialog below, or the dialog would get the
    // earlier setting.
    RefreshDebugFlag();
    dialog.Link = Link;
    dialog.EditSku = sku;
    dialog.IsModify = !sku.empty();
    dialog.IsDebug = bIsDebug;
    if (dialog.ShowModal() != forms::mrOk) return;
    const TGoodsRecord record = dialog.GoodsRecord();
    // Filled only when the service took the goods: SKU "A1" with SyncResult 1 gives "商品编码: A1",
    // while -1 and 0 give an empty text. From here on, empty means not accepted.
    const std::string accepted = dialog.SyncResult == 1 ? "商品编码: " + record.SKU : std::string();
    if (!(dialog.IsModify ? UpdateSku(record, accepted) : InsertSku(record, accepted))) return;
    if (accepted.empty())
        SetSkuStatus(record.SKU, dialog.SyncResult);
    else
        core::RecordAccepted(accepted, [&] { SetSkuStatus(record.SKU, dialog.SyncResult); });
}

// The statement is made from kGoodsColumns, so a column added there joins the insert by itself.
// The list gets its row only after the insert has succeeded.
bool TfrmWMSSFInfo::InsertSku(const TGoodsRecord& r, const std::string& accepted) {
    if (!ExecSku(core::InsertSql("G_Wms_SF_Bas_SKU", kGoodsColumns), r, accepted)) return false;
    AddSkuRow(r.SKU, r.Descr_C, r.Descr_E, r.Alternate_SKU1, r.Alternate_SKU4);
    return true;
}

// The columns are written out here, so one added to kGoodsColumns is updated only when it is named
// here as well. SKU is the key and is not changed.
bool TfrmWMSSFInfo::UpdateSku(const TGoodsRecord& r, const std::string& accepted) {
    if (!ExecSku(
            "update G_Wms_SF_Bas_SKU set CustomerID=:CustomerID, Descr_C=:Descr_C, Descr_E=:Descr_E, "
            "GrossWeight=:GrossWeight, NetWeight=:NetWeight, Tare=:Tare, Cube=:Cube, price=:price, "
            "SKULength=:SKULength, SKUWidth=:SKUWidth, SKUHigh=:SKUHigh, Alternate_SKU1=:Alternate_SKU1, "
            "Alternate_SKU2=:Alternate_SKU2, SKU_Group1=:SKU_Group1, SKU_Group2=:SKU_Group2, "
            "SKU_Group3=:SKU_Group3, SKU_Group4=:SKU_Group4, NOTES=:NOTES, FreightClass=:FreightClass, "
            "ShelfLife=:ShelfLife, GoodsID=:GoodsID, SpecID=:SpecID, Alternate_SKU4=:Alternate_SKU4 "
            "where SKU=:SKU",
            r, accepted))
        return false;
    UpdateSkuRow(r.SKU, r.Descr_C, r.Descr_E, r.Alternate_SKU1, r.Alternate_SKU4);
    return true;
}

void TfrmWMSSFInfo::SetSkuStatus(const std::string& sku, std::int32_t result) {
    core::ExecSql("update G_Wms_SF_Bas_SKU set Status=" + text::IntToStr(result) +
                  " where SKU=" + core::QuotedStr(sku));
    // Searches from the last row up and stops at the first match, so one list row changes, while
    // the statement above reaches every record with this SKU.
    for (int row = lvGoods->Count() - 1; row >= 0; --row)
        if (lvGoods->Item(row).Caption == sku) {
            // Sub-items count from 0 after the caption, so 4 is the "同步标志" column.
            lvGoods->SetSubItem(row, 4, StatusText(text::IntToStr(result)));
            break;
        }
}

}  // namespace sf
