// The goods page of the TTX settings window: the goods registered with the TTX service, their upload and
// their removal from the list.

#include <string>
#include <vector>

#include "core/bills.h"
#include "core/columns.h"
#include "core/hostlink.h"
#include "core/prompt.h"
#include "core/query.h"
#include "platform/text/text.h"
#include "ttx/creategoods.h"
#include "ttx/wmsinfo.h"

namespace ttx {

// Lays out the page and wires its buttons. Two orders here are relied on elsewhere: btnSearchClick
// uses the index of the chosen mode to pick a column, and the list columns after the first are
// read back as SubItems 0 to 3, so 仓库编码 is SubItems 0 and 货品条码 is SubItems 3. Moving a mode or a
// column means changing those readers too.
void TfrmWMSTTXInfo::BuildGoodsPage() {
    ts3 = AddGoodsPage("ts3", "商品列表",
                       {.modes = {"按货主编码查询", "按仓库编码查询", "按货品编码查询", "按货品名称查询",
                                  "按货品条码查询", "显示全部"},
                        .columns = {{"货主编码", 100},
                                    {"仓库编码", 100},
                                    {"货品编码", 100},
                                    {"货品名称", 150},
                                    {"货品条码", 150}},
                        .withDelete = true})
              .page;
    btnDel->setVisible(false);
    forms::OnClick(btnSearch, this, forms::mrNone, [this] { btnSearchClick(); });
    forms::OnClick(btnAddGoods, this, forms::mrNone, [this] { btnAddGoodsClick(); });
    forms::OnClick(btnModGoods, this, forms::mrNone, [this] { btnModGoodsClick(); });
    forms::OnClick(btnDel, this, forms::mrNone, [this] { btnDelClick(); });
    lvGoods->OnDblClick = [this] { lvGoodsDblClick(); };
}

// Refills the list from the goods table, narrowed by the chosen mode. "Where 1=1" lets a condition
// be appended with "and" or left off. With mode 3 and the keyword cup, the statement ends in and
// ItemName like '%cup%'.
void TfrmWMSTTXInfo::btnSearchClick() {
    // In the order of the first five modes of BuildGoodsPage.
    static const char* const kColumns[] = {"CompanyID", "WareHouseID", "ItemCode", "ItemName", "BarCode"};
    std::string sql = "select * from G_Wms_TTX_GoodsInfo Where 1=1 ";
    const std::string keyword = forms::TrimmedText(edtSkuCode);
    const int kind = ComboBox1->currentIndex();
    // Mode 5 (显示全部), no selection (-1) and a blank keyword all skip the condition, so the whole
    // table is listed; the bounds also keep the index inside kColumns.
    if (!keyword.empty() && kind >= 0 && kind < 5)
        sql += std::string(" and ") + kColumns[kind] + " like " + core::QuotedStr("%" + keyword + "%");
    core::TQuery query(sql);
    lvGoods->Clear();
    // CompanyID becomes the row's Caption and the four others its SubItems in this order;
    // EditGoods and btnDelClick rebuild the record's key from them.
    lvGoods->AddItems(
        core::ListItems(query.DataSet(), "CompanyID", {"WareHouseID", "ItemCode", "ItemName", "BarCode"}));
}

void TfrmWMSTTXInfo::btnAddGoodsClick() { EditGoods(false); }

// The check belongs here because EditGoods(true) reads the selected row without testing the index;
// the double click passes through it as well.
void TfrmWMSTTXInfo::btnModGoodsClick() {
    if (lvGoods->ItemIndex() < 0) {
        forms::Application()->ShowMessage("请选择一条记录!");
        return;
    }
    EditGoods(true);
}

void TfrmWMSTTXInfo::lvGoodsDblClick() { btnModGoodsClick(); }

// Runs the dialog for a new record or for the selected one, then stores what it closed with. The
// upload happens inside the dialog, so the table and the list change only after it closed with
// mrOk.
void TfrmWMSTTXInfo::EditGoods(bool modify) {
    TForm_CreateGoods dialog;
    RefreshDebugFlag();
    dialog.IsModify = modify;
    dialog.Link = Link;
    dialog.bIsDebug = bIsDebug;
    // Owner, warehouse and barcode together name the record to load. For a new record they stay
    // empty.
    if (modify) {
        const forms::TListItem& row = lvGoods->Item(lvGoods->ItemIndex());
        dialog.sBarCode = row.SubItems.at(3);
        dialog.sCompanyID = row.Caption;
        dialog.sWareHouseID = row.SubItems.at(0);
    }
    if (dialog.ShowModal() != forms::mrOk) return;
    // The service has taken the goods: a record that cannot be stored says so.
    const TGoodsRecord record = dialog.GoodsRecord();
    // By now the upload cannot be taken back by a failed statement, so the storing runs inside
    // RecordAccepted, with the goods code to name the record in its message.
    core::RecordAccepted("货品编码: " + record.ItemCode,
                         [&] { modify ? UpdateGoodsInfo(record) : InsertGoodsInfo(record); });
}

namespace {

using Column = core::TColumn<TGoodsRecord>;
constexpr core::TColumnType kNumber = core::TColumnType::Number, kWhole = core::TColumnType::Whole;

// The columns of G_Wms_TTX_GoodsInfo in the order of the insert. The sizes and the price are numbers, so an
// empty one is stored as NULL.
constexpr Column kGoodsColumns[] = {
    {"CompanyID", &TGoodsRecord::CompanyID},
    {"WareHouseID", &TGoodsRecord::WareHouseID},
    {"ItemCode", &TGoodsRecord::ItemCode},
    {"Brand", &TGoodsRecord::Brand},
    {"ItemName", &TGoodsRecord::ItemName},
    {"BarCode", &TGoodsRecord::BarCode},
    {"GoodSpec", &TGoodsRecord::GoodSpec},
    {"Color", &TGoodsRecord::Color},
    {"Length", &TGoodsRecord::Length, kNumber},
    {"Width", &TGoodsRecord::Width, kNumber},
    {"Height", &TGoodsRecord::Height, kNumber},
    {"Weight", &TGoodsRecord::Weight, kNumber},
    {"Unit", &TGoodsRecord::Unit},
    {"Sprice", &TGoodsRecord::Sprice, kNumber},
    {"ControlId", &TGoodsRecord::ControlId},
    {"GoodsID", &TGoodsRecord::GoodsID, kWhole},
    {"SpecID", &TGoodsRecord::SpecID, kWhole},
    {"bFit", &TGoodsRecord::bFit, kWhole},
};

}  // namespace

// The statement and the values come from the same column table, so a column added there reaches
// the insert by itself; the update spells out its columns and must be changed by hand. The list
// row is added last, so an insert that throws leaves the list as it was.
void TfrmWMSTTXInfo::InsertGoodsInfo(const TGoodsRecord& record) {
    core::ExecRecord(core::InsertSql("G_Wms_TTX_GoodsInfo", kGoodsColumns), kGoodsColumns, record);
    AddSkuRow(record.CompanyID, record.WareHouseID, record.ItemCode, record.ItemName, record.BarCode);
}

// Finds the record by owner, warehouse and barcode, the same key btnDelClick uses. ItemCode,
// GoodsID, SpecID and bFit are not in the Set list, so the stored values stay.
void TfrmWMSTTXInfo::UpdateGoodsInfo(const TGoodsRecord& record) {
    const std::string sql =
        "Update G_Wms_TTX_GoodsInfo Set Brand=:Brand, ItemName=:ItemName, GoodSpec=:GoodSpec,Color=:Color, "
        "Length=:Length, Width=:Width, Height=:Height,Weight=:Weight, Unit=:Unit, Sprice=:Sprice, "
        "ControlId=:ControlId where CompanyID=:CompanyID and WareHouseID=:WareHouseID and BarCode=:BarCode";
    // The whole column table is passed although the statement names only 14 of its 18 columns.
    core::ExecRecord(sql, kGoodsColumns, record);
    UpdateSkuRow(record.CompanyID, record.WareHouseID, record.ItemCode, record.ItemName, record.BarCode);
}

// Removes the selected record from the client's table and then from the list. Nothing is sent to
// the TTX service, which keeps the goods it has taken.
void TfrmWMSTTXInfo::btnDelClick() {
    const int index = lvGoods->ItemIndex();
    if (index < 0) {
        forms::Application()->ShowMessage("请选择记录!");
        return;
    }
    if (forms::Application()->MessageBox(
            "删除请慎重操作,确认不用情况下可删除,删除后不可以恢复,确认要删除所选记录吗？", "请确认",
            forms::MB_OKCANCEL) == forms::IDCANCEL)
        return;
    const forms::TListItem row = lvGoods->Item(index);
    try {
        core::ExecSql("delete from G_Wms_TTX_GoodsInfo where CompanyID=" + core::QuotedStr(row.Caption) +
                      " and WareHouseID=" + core::QuotedStr(row.SubItems.at(0)) +
                      " and BarCode=" + core::QuotedStr(row.SubItems.at(3)));
        // The list is rebuilt from the rows that stay: with index 1 of three rows, rows 0 and 2
        // are kept in order. This comes after the delete, so a statement that throws leaves the
        // row visible.
        std::vector<forms::TListItem> rest;
        for (int i = 0; i < lvGoods->Count(); ++i)
            if (i != index) rest.push_back(lvGoods->Item(i));
        lvGoods->Clear();
        lvGoods->AddItems(std::move(rest));
    } catch (const std::exception& e) {
        core::ShowPrompt(std::string("发生异常：") + e.what());
    }
}

}  // namespace ttx
