#pragma once
// The route-steps dialog of a sales order; each plug-in that shows one brings its layout.

#include "core/resultdialog.h"

namespace core {

class TForm_WayBillNoDetail : public TResultForm {
    Q_OBJECT
public:
    explicit TForm_WayBillNoDetail(const TResultLayout& layout, QWidget* owner = nullptr);
};

// Shows the dialog filled with content; freed when it closes.
void ShowWayBillNoDetail(const TResultLayout& layout, const TResultContent& content);

}  // namespace core
