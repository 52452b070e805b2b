#pragma once
// The stock-out result dialog; each plug-in brings its layout. A layout may have two pages above the goods
// (the status steps and the parcels).

#include "core/resultdialog.h"

class QShowEvent;

namespace core {

class TForm_StockOutDetail : public TResultForm {
    Q_OBJECT
public:
    explicit TForm_StockOutDetail(const TResultLayout& layout, QWidget* owner = nullptr);

    // Every showing starts on the first page.
    void FormShow();

    // The pages of a layout that has them (null otherwise).
    QWidget* ts1 = nullptr;
    QWidget* ts2 = nullptr;
    forms::TListView* lvStatus = nullptr;
    forms::TListView* lvPackage = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// Shows the dialog filled with content; freed when it closes. For a layout with pages content.pages holds
// the status page, then the parcel page.
void ShowStockOutDetail(const TResultLayout& layout, const TResultContent& content);

}  // namespace core
