/*
 * Builds the settings of three result dialogs, each once on first use, and hands out references to
 * the shared constants. The two goods dialogs take a core preset and change a few members of it,
 * which is why a lambda builds them; the way-bill dialog is written out whole.
 */
#include "ems/layouts.h"

namespace ems {

const core::TResultLayout& StockInLayout() {
    static const core::TResultLayout layout = [] {
        // Captions and columns match by position: QueryStockInStatus fills the two values with
        // asn_id and a fixed word, and each line with sku_code, GoodsName, count and junk_count,
        // so change both places together.
        core::TResultLayout l = core::StockInResultLayout(
            49, {"入库单号", "入库单状态"},
            {{"商品SKU编码", 100}, {"商品名称", 250}, {"良品数量", 100}, {"不良品数量", 100}});
        l.minimizeButton = false;
        return l;
    }();
    return layout;
}

const core::TResultLayout& StockOutLayout() {
    static const core::TResultLayout layout = [] {
        // No value rows: the status and package pages above the goods.
        core::TResultLayout l = core::StockOutResultLayout(
            0, {}, {{"商品SKU编码", 100}, {"商品名称", 250}, {"良品数量", 100}, {"不良品数量", 100}});
        l.pagesHeight = 193;
        l.pages = {{"ts1",
                    "发货单状态跟踪",
                    "lvStatus",
                    {{"出库单号", 100}, {"出库单状态", 80}, {"操作时间", 150}, {"备注", 250}}},
                   {"ts2",
                    "发货单包裹信息",
                    "lvPackage",
                    {{"包裹运单号", 130},
                     {"长(cm)", 60},
                     {"宽(cm)", 60},
                     {"高(cm)", 60},
                     {"包裹重量（千克）", 120},
                     {"备注", 150}}}};
        l.checkBoxes = false;
        l.minimizeButton = false;
        return l;
    }();
    return layout;
}

const core::TResultLayout& WayBillNoLayout() {
    static const core::TResultLayout layout{
        .caption = "订单状态跟踪",
        .columns = {{"操作时间", 175}, {"操作状态", 100}, {"备注", 305}},
        .checkBoxes = true,
        .minimizeButton = false,
    };
    return layout;
}

}  // namespace ems
