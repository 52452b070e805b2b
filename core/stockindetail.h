#pragma once
// The stock-in result dialog; each plug-in brings its layout.

#include "core/resultdialog.h"

namespace core {

class TForm_StockInDetail : public TResultForm {
    Q_OBJECT
public:
    explicit TForm_StockInDetail(const TResultLayout& layout, QWidget* owner = nullptr);
};

// Shows the dialog filled with content; freed when it closes.
void ShowStockInDetail(const TResultLayout& layout, const TResultContent& content);

}  // namespace core
