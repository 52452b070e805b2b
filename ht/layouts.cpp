#include "ht/layouts.h"

namespace ht {
namespace {

const std::vector<std::pair<std::string, std::string>> kStockInCaptions = {
    {"采购入库", "采购入库查询"}, {"退货入库", "退货入库查询"}, {"调拨入库", "调拨入库查询"}};

const std::vector<std::pair<std::string, std::string>> kStockOutCaptions = {{"采购退货", "采购退货查询"},
                                                                            {"销售出库", "销售出库查询"}};

}  // namespace

const core::TResultLayout& StockInLayout() {
    static const core::TResultLayout layout{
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

const core::TResultLayout& StockOutLayout() {
    static const core::TResultLayout layout{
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

}  // namespace ht
