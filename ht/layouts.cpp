/*
 * Describes the stock-in and stock-out result dialogs by their captions and detail columns. Each
 * layout is a function-local static, built on the first call and returned by reference afterwards.
 */
#include "ht/layouts.h"

namespace ht {

const core::TResultLayout& StockInLayout() {
    static const core::TResultLayout layout = core::StockInResultLayout(
        73, {"入库单号", "入库单状态", "备注"},
        {{"商品SKU编码", 150}, {"商品名称", 300}, {"良品数量", 100}, {"不良品数量", 100}});
    return layout;
}

const core::TResultLayout& StockOutLayout() {
    static const core::TResultLayout layout = core::StockOutResultLayout(
        65, {"出库单号", "出库单状态", "备注"},
        {{"商品SKU编码", 150}, {"商品名称", 350}, {"良品数量", 100}, {"不良品数量", 100}});
    return layout;
}

}  // namespace ht
