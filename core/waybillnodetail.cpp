#include "core/waybillnodetail.h"

namespace core {

TForm_WayBillNoDetail::TForm_WayBillNoDetail(const TResultLayout& layout, QWidget* owner)
    : TResultForm(layout, owner) {}

const TResultLayout& SFWayBillNoLayout() {
    static const TResultLayout layout{
        .caption = "采购退货单明细",
        .otherCaption = "订单状态跟踪",
        .valueListHeight = 49,
        .keys = {"Zembrin订单号", "WMS运单号", ""},
        .columns = {{"处理时间", 150}, {"处理地点", 100}, {"处理状态码", 100}, {"处理结果", 305}},
        .checkBoxes = true,
    };
    return layout;
}

const TResultLayout& EMSWayBillNoLayout() {
    static const TResultLayout layout{
        .caption = "订单状态跟踪",
        .otherCaption = "订单状态跟踪",
        .columns = {{"操作时间", 150}, {"操作状态", 100}, {"备注", 305}},
        .checkBoxes = true,
        .minimizeButton = false,
    };
    return layout;
}

std::vector<TLine> WaybillLines(const std::vector<TOrderWaybillNoDetails>& steps) {
    std::vector<TLine> lines;
    lines.reserve(steps.size());
    for (const auto& s : steps) lines.push_back({s.acceptTime, s.acceptAddress, s.status, s.remark});
    return lines;
}

void ShowWayBillNoDetail(const TResultLayout& layout, const TResultContent& content) {
    ShowResultDialog<TForm_WayBillNoDetail>(layout, [&](TForm_WayBillNoDetail& form) { form.Fill(content); });
}

}  // namespace core
