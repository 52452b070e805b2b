#pragma once
// The layouts of the HT result dialogs.

#include "core/resultdialog.h"

namespace ht {

const core::TResultLayout& StockInLayout();
const core::TResultLayout& StockOutLayout();

}  // namespace ht
