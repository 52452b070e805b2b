#pragma once
// The stock-in result dialog and each plug-in's layout of it.

#include <vector>

#include "core/details.h"
#include "core/resultdialog.h"

namespace core {

class TForm_StockInDetail : public TResultForm {
    Q_OBJECT
public:
    explicit TForm_StockInDetail(const TResultLayout& layout, QWidget* owner = nullptr);
};

const TResultLayout& SFStockInLayout();
const TResultLayout& HTStockInLayout();
const TResultLayout& EMSStockInLayout();
const TResultLayout& TTXStockInLayout();

// The SF lines: SKU; DESCR_C, RECEIVEDQTY_EACH, EXPECTEDQTY_EACH.
std::vector<TLine> StockInLines(const std::vector<TStockInDetails>& details);

// Shows the dialog filled with content; freed when it closes.
void ShowStockInDetail(const TResultLayout& layout, const TResultContent& content);

}  // namespace core
