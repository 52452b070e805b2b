#include "ttx/wmsinfo.h"

namespace ttx {

TfrmWMSTTXInfo::TfrmWMSTTXInfo(QWidget* owner) : forms::TForm(owner) {
    SetCaption("浙江EMS仓储(通天晓)接口配置");
}

void TfrmWMSTTXInfo::LoadSettings() {}

}  // namespace ttx
