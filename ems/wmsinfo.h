#pragma once
// The EMS settings window.

#include "platform/forms/forms.h"

namespace ems {

class TfrmWMSEMSInfo : public forms::TForm {
    Q_OBJECT
public:
    explicit TfrmWMSEMSInfo(QWidget* owner = nullptr);

    // Fills the window from the client's settings; called once after creation.
    void LoadSettings();

    bool bIsDebug = false;
};

}  // namespace ems
