#include "ems/wmsinfo.h"

namespace ems {

TfrmWMSEMSInfo::TfrmWMSEMSInfo(QWidget* owner) : forms::TForm(owner) { SetCaption("EMS仓储接口配置"); }

void TfrmWMSEMSInfo::LoadSettings() {}

}  // namespace ems
