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

void ShowStockOutDetail(const TResultLayout& layout, const TResultContent& content) {
    ShowResultDialog<TForm_StockOutDetail>(layout, [&](TForm_StockOutDetail& form) { form.Fill(content); });
}

}  // namespace core
