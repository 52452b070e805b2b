#include "ttx/layouts.h"

namespace ttx {
namespace {

const std::vector<std::pair<core::TBillCause::TKind, std::string>> kStockInCaptions = {
    {core::TBillCause::PurchaseReceipt, "采购入库查询"},
    {core::TBillCause::ReturnReceipt, "退货入库查询"},
    {core::TBillCause::TransferReceipt, "调拨入库查询"}};

}  // namespace

const core::TResultLayout& StockInLayout() {
    // The TTX receipt fills five value rows (owner, warehouse, receipt, time, state) and four columns (goods
    // code, name, count, state); the labels say so, as on the TTX stock-out dialog.
    static const core::TResultLayout layout{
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

const core::TResultLayout& StockOutLayout() {
    static const core::TResultLayout layout{
        .caption = "采购退货单明细",
        .captions = {{core::TBillCause::PurchaseReturn, "采购退货出库查询"},
                     {core::TBillCause::SalesStockOut, "销售出库查询"},
                     {core::TBillCause::TransferStockOut, "调拨出库查询"}},
        .otherCaption = "其它出库查询",
        .valueListHeight = 145,
        .keys = {"货主编码", "仓库编码", "出库单号", "承运商", "物流单号", "出库时间", "出库状态"},
        .columns = {{"货品编码", 100}, {"货品名称", 250}, {"出库数量", 100}, {"货品状态", 100}},
    };
    return layout;
}

}  // namespace ttx
