#include "core/stockindetail.h"

namespace core {

TForm_StockInDetail::TForm_StockInDetail(const TResultLayout& layout, QWidget* owner)
    : TResultForm(layout, owner) {}

void ShowStockInDetail(const TResultLayout& layout, const TResultContent& content) {
    ShowResultDialog<TForm_StockInDetail>(layout, [&](TForm_StockInDetail& form) { form.Fill(content); });
}

}  // namespace core
