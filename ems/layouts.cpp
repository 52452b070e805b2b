#include "ems/layouts.h"

namespace ems {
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
        .valueListHeight = 49,
        .keys = {"入库单号", "入库单状态"},
        .columns = {{"商品SKU编码", 100}, {"商品名称", 250}, {"良品数量", 100}, {"不良品数量", 100}},
        .checkBoxes = true,
        .minimizeButton = false,
    };
    return layout;
}

const core::TResultLayout& StockOutLayout() {
    static const core::TResultLayout layout{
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
                   {{"包裹运单号", 130},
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

const core::TResultLayout& WayBillNoLayout() {
    static const core::TResultLayout layout{
        .caption = "订单状态跟踪",
        .otherCaption = "订单状态跟踪",
        .columns = {{"操作时间", 175}, {"操作状态", 100}, {"备注", 305}},
        .checkBoxes = true,
        .minimizeButton = false,
    };
    return layout;
}

}  // namespace ems
