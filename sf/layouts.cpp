/*
 * Supplies the layouts of the receipt, shipment and waybill result dialogs and turns the service's
 * details into their lines. Each layout is a local static, built at the first call and kept from
 * then on, so callers may hold the reference. Cells carry no names: each line must list them in
 * the order of its layout's columns.
 */
#include "sf/layouts.h"

namespace sf {
const core::TResultLayout& StockInLayout() {
    static const core::TResultLayout layout = [] {
        core::TResultLayout built = core::StockInResultLayout(
            73, {"WMS入库单号", "Zembrin入库单号", "入库单状态"},
            {{"商品编码", 100}, {"商品名称", 100}, {"实际验收数量", 250}, {"预期数量", 100}});
        // SF knows no transfer receipt: it counts as another receipt.
        built.captions = {{core::TBillCause::PurchaseReceipt, "采购入库查询"},
                          {core::TBillCause::ReturnReceipt, "退货入库查询"}};
        return built;
    }();
    return layout;
}

const core::TResultLayout& StockOutLayout() {
    static const core::TResultLayout layout = core::StockOutResultLayout(
        73, {"WMS出库单号", "Zembrin出库单号", "出库单状态"},
        {{"商品编码", 100}, {"商品名称", 100}, {"实际发运数量", 250}, {"预期数量", 100}});
    return layout;
}

const core::TResultLayout& WayBillNoLayout() {
    static const core::TResultLayout layout{
        .caption = "采购退货单明细",
        .valueListHeight = 49,
        .keys = {"Zembrin订单号", "WMS运单号", ""},
        .columns = {{"处理时间", 150}, {"处理地点", 100}, {"处理状态码", 100}, {"处理结果", 305}},
        .checkBoxes = true,
    };
    return layout;
}

std::vector<core::TLine> StockInLines(const std::vector<TStockInDetails>& details) {
    std::vector<core::TLine> lines;
    lines.reserve(details.size());
    // The received quantity comes before the expected one, the reverse of the struct: 10 expected
    // and 8 received gives "8", "10" under "实际验收数量" and "预期数量".
    for (const auto& d : details) lines.push_back({d.SKU, d.DESCR_C, d.RECEIVEDQTY_EACH, d.EXPECTEDQTY_EACH});
    return lines;
}

std::vector<core::TLine> StockOutLines(const std::vector<TStockOutDetails>& details) {
    std::vector<core::TLine> lines;
    lines.reserve(details.size());
    // Shipped before ordered, again the reverse of the struct, to suit StockOutLayout.
    for (const auto& d : details) lines.push_back({d.SKU, d.DESCR_C, d.QTYSHIPPED_EACH, d.QTYORDERED_EACH});
    return lines;
}

std::vector<core::TLine> WaybillLines(const std::vector<TOrderWaybillNoDetails>& steps) {
    std::vector<core::TLine> lines;
    lines.reserve(steps.size());
    for (const auto& s : steps) lines.push_back({s.acceptTime, s.acceptAddress, s.status, s.remark});
    return lines;
}

}  // namespace sf
