#pragma once
// The pick list of the client's suppliers, opened from the supplier upload dialog.

#include <string>

#include "platform/forms/forms.h"
#include "platform/forms/listview.h"

namespace sf {

class TfrmSelBasicInfo final : public forms::TForm {
    Q_OBJECT
public:
    explicit TfrmSelBasicInfo(QWidget* owner = nullptr);

    void LoadProviders();
    void ListView1DblClick();
    void Button1Click();

    forms::TListView* ListView1 = nullptr;
    bool Chosen = false;
    std::string ChosenId;  // the chosen row's caption: the supplier's ProviderID

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace sf
