#include "core/waybillnodetail.h"

namespace core {

TForm_WayBillNoDetail::TForm_WayBillNoDetail(const TResultLayout& layout, QWidget* owner)
    : TResultForm(layout, owner) {}

void ShowWayBillNoDetail(const TResultLayout& layout, const TResultContent& content) {
    ShowResultDialog<TForm_WayBillNoDetail>(layout, [&](TForm_WayBillNoDetail& form) { form.Fill(content); });
}

}  // namespace core
