#pragma once
// The route-steps dialog of a sales order and each plug-in's layout of it (HT and TTX have none).

#include <vector>

#include "core/details.h"
#include "core/resultdialog.h"

namespace core {

class TForm_WayBillNoDetail : public TResultForm {
    Q_OBJECT
public:
    explicit TForm_WayBillNoDetail(const TResultLayout& layout, QWidget* owner = nullptr);
};

const TResultLayout& SFWayBillNoLayout();
const TResultLayout& EMSWayBillNoLayout();

// The SF lines: acceptTime; acceptAddress, status, remark.
std::vector<TLine> WaybillLines(const std::vector<TOrderWaybillNoDetails>& steps);

// Shows the dialog filled with content; freed when it closes.
void ShowWayBillNoDetail(const TResultLayout& layout, const TResultContent& content);

}  // namespace core
