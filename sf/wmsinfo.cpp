#include "sf/wmsinfo.h"

namespace sf {

TfrmWMSSFInfo::TfrmWMSSFInfo(QWidget* owner) : forms::TForm(owner) { SetCaption("顺丰仓储接口配置"); }

void TfrmWMSSFInfo::LoadSettings() {}

}  // namespace sf
