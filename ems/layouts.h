#pragma once
// The layouts of the EMS result dialogs.

#include "core/resultdialog.h"

namespace ems {

const core::TResultLayout& StockInLayout();
// Two pages above the goods: the status steps and the parcels.
const core::TResultLayout& StockOutLayout();
const core::TResultLayout& WayBillNoLayout();

}  // namespace ems
