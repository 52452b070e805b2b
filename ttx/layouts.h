#pragma once
// The layouts of the TTX result dialogs.

#include "core/resultdialog.h"

namespace ttx {

const core::TResultLayout& StockInLayout();
const core::TResultLayout& StockOutLayout();

}  // namespace ttx
