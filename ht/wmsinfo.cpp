#include "ht/wmsinfo.h"

namespace ht {

TfrmWMSHTInfo::TfrmWMSHTInfo(QWidget* owner) : forms::TForm(owner) { SetCaption("汇通仓储接口配置"); }

void TfrmWMSHTInfo::LoadSettings() {}

}  // namespace ht
