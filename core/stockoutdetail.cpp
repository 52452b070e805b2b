#include "core/stockoutdetail.h"

#include <QShowEvent>

namespace core {

TForm_StockOutDetail::TForm_StockOutDetail(const TResultLayout& layout, QWidget* owner)
    : TResultForm(layout, owner) {
    if (pages.size() >= 2) {
        ts1 = pages[0];
        ts2 = pages[1];
        lvStatus = pageLists[0];
        lvPackage = pageLists[1];
    }
}

void TForm_StockOutDetail::FormShow() {
    if (pgcIndex) pgcIndex->setCurrentIndex(0);
}

void TForm_StockOutDetail::showEvent(QShowEvent* event) {
    TResultForm::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

namespace {

const std::vector<std::pair<std::string, std::string>> kStockOutCaptions = {{"采购退货", "采购退货查询"},
                                                                            {"销售出库", "销售出库查询"}};

}  // namespace

const TResultLayout& SFStockOutLayout() {
    static const TResultLayout layout{
        .caption = "采购退货单明细",
        .captions = kStockOutCaptions,
        .otherCaption = "其它出库查询",
        .valueListHeight = 73,
        .keys = {"WMS出库单号", "Zembrin出库单号", "出库单状态"},
        .columns = {{"商品编码", 100}, {"商品名称", 100}, {"实际发运数量", 250}, {"预期数量", 100}},
        .checkBoxes = true,
    };
    return layout;
}

const TResultLayout& HTStockOutLayout() {
    static const TResultLayout layout{
        .caption = "采购退货单明细",
        .captions = kStockOutCaptions,
        .otherCaption = "其它出库查询",
        .valueListHeight = 65,
        .keys = {"出库单号", "出库单状态", "备注"},
        .columns = {{"商品SKU编码", 150}, {"商品名称", 350}, {"良品数量", 100}, {"不良品数量", 100}},
        .checkBoxes = true,
    };
    return layout;
}

const TResultLayout& EMSStockOutLayout() {
    static const TResultLayout layout{
        .caption = "采购退货单明细",
        .captions = kStockOutCaptions,
        .otherCaption = "其它出库查询",
        .pagesHeight = 193,
        .pages = {{"ts1",
                   "发货单状态跟踪",
                   "lvStatus",
                   {{"出库单号", 100}, {"出库单状态", 80}, {"操作时间", 150}, {"备注", 250}}},
                  {"ts2",
                   "发货单包裹信息",
                   "lvPackage",
                   {{"包裹运单号", 100},
                    {"长(cm)", 60},
                    {"宽(cm)", 60},
                    {"高(cm)", 60},
                    {"包裹重量（千克）", 120},
                    {"备注", 150}}}},
        .columns = {{"商品SKU编码", 100}, {"商品名称", 250}, {"良品数量", 100}, {"不良品数量", 100}},
        .minimizeButton = false,
    };
    return layout;
}

const TResultLayout& TTXStockOutLayout() {
    static const TResultLayout layout{
        .caption = "采购退货单明细",
        .captions = {{"采购退货", "采购退货出库查询"},
                     {"销售出库", "销售出库查询"},
                     {"调拨出库", "调拨出库查询"}},
        .otherCaption = "其它出库查询",
        .valueListHeight = 145,
        .keys = {"货主编码", "仓库编码", "出库单号", "承运商", "物流单号", "出库时间", "出库状态"},
        .columns = {{"货品编码", 100}, {"货品名称", 250}, {"出库数量", 100}, {"货品状态", 100}},
    };
    return layout;
}

std::vector<TLine> StockOutLines(const std::vector<TStockOutDetails>& details) {
    std::vector<TLine> lines;
    lines.reserve(details.size());
    for (const auto& d : details) lines.push_back({d.SKU, d.DESCR_C, d.QTYSHIPPED_EACH, d.QTYORDERED_EACH});
    return lines;
}

void ShowStockOutDetail(const TResultLayout& layout, const TResultContent& content) {
    ShowResultDialog<TForm_StockOutDetail>(layout, [&](TForm_StockOutDetail& form) { form.Fill(content); });
}

}  // namespace core
