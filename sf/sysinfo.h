#pragma once
// The SF plug-in's library-wide record: it owns the plug-in object and points at the object's transport.

#include "core/wmsapi.h"

namespace sf {

class TWMSImpl;

struct TSysInfo {
    TWMSImpl* WMSImpl = nullptr;
    core::TWMSAPI* WMSAPI = nullptr;
};

extern TSysInfo* SysInfo;

void CreateSysInfo();
void FreeSysInfo();

}  // namespace sf
