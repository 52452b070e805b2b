#pragma once
// The HT stock list: the good and the damaged quantity of each goods the stock query asked for. It has no
// behaviour of its own; the goods page fills it, shows it and frees it.

#include "platform/forms/forms.h"
#include "platform/forms/listview.h"

namespace ht {

class TForm_GetProductInventory final : public forms::TForm {
    Q_OBJECT
public:
    explicit TForm_GetProductInventory(QWidget* owner = nullptr);

    forms::TListView* ListView1 = nullptr;
};

}  // namespace ht
