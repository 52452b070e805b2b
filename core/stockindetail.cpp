#include "core/stockindetail.h"

namespace core {

TForm_StockInDetail::TForm_StockInDetail(const TResultLayout& layout, QWidget* owner)
    : TResultForm(layout, owner) {}

namespace {

const std::vector<std::pair<std::string, std::string>> kStockInCaptions = {
    {"采购入库", "采购入库查询"}, {"退货入库", "退货入库查询"}, {"调拨入库", "调拨入库查询"}};

}  // namespace

const TResultLayout& SFStockInLayout() {
    // SF knows no transfer receipt: it counts as another receipt.
    static const TResultLayout layout{
        .caption = "采购入库单明细",
        .captions = {{"采购入库", "采购入库查询"}, {"退货入库", "退货入库查询"}},
        .otherCaption = "其它入库查询",
        .valueListHeight = 73,
        .keys = {"WMS入库单号", "Zembrin入库单号", "入库单状态"},
        .columns = {{"商品编码", 100}, {"商品名称", 100}, {"实际验收数量", 250}, {"预期数量", 100}},
        .checkBoxes = true,
    };
    return layout;
}

const TResultLayout& HTStockInLayout() {
    static const TResultLayout layout{
        .caption = "采购入库单明细",
        .captions = kStockInCaptions,
        .otherCaption = "其它入库查询",
        .valueListHeight = 73,
        .keys = {"入库单号", "入库单状态", "备注"},
        .columns = {{"商品SKU编码", 150}, {"商品名称", 300}, {"良品数量", 100}, {"不良品数量", 100}},
        .checkBoxes = true,
    };
    return layout;
}

const TResultLayout& EMSStockInLayout() {
    static const TResultLayout layout{
        .caption = "采购入库单明细",
        .captions = kStockInCaptions,
        .otherCaption = "其它入库查询",
        .valueListHeight = 49,
        .keys = {"入库单号", "入库单状态"},
        .columns = {{"商品SKU编码", 100}, {"商品名称", 250}, {"良品数量", 100}, {"不良品数量", 100}},
        .checkBoxes = true,
        .minimizeButton = false,
    };
    return layout;
}

const TResultLayout& TTXStockInLayout() {
    // The TTX receipt fills five value rows (owner, warehouse, receipt, time, state) and four columns (goods
    // code, name, count, state); the labels say so, as on the TTX stock-out dialog.
    static const TResultLayout layout{
        .caption = "采购单明细",
        .captions = kStockInCaptions,
        .otherCaption = "其它入库查询",
        .valueListHeight = 109,
        .keys = {"货主编码", "仓库编码", "入库单号", "入库时间", "入库状态"},
        .columns = {{"货品编码", 100}, {"货品名称", 250}, {"入库数量", 100}, {"货品状态", 100}},
        .checkBoxes = true,
    };
    return layout;
}

std::vector<TLine> StockInLines(const std::vector<TStockInDetails>& details) {
    std::vector<TLine> lines;
    lines.reserve(details.size());
    for (const auto& d : details) lines.push_back({d.SKU, d.DESCR_C, d.RECEIVEDQTY_EACH, d.EXPECTEDQTY_EACH});
    return lines;
}

void ShowStockInDetail(const TResultLayout& layout, const TResultContent& content) {
    ShowResultDialog<TForm_StockInDetail>(layout, [&](TForm_StockInDetail& form) { form.Fill(content); });
}

}  // namespace core
