// The SF plug-in's library entry and its one export.

#include "sf/sysinfo.h"
#include "sf/wmsimpl.h"

namespace sf {

TSysInfo* SysInfo = nullptr;

void CreateSysInfo() {
    SysInfo = new TSysInfo();
    SysInfo->WMSImpl = new TWMSImpl();
    SysInfo->WMSAPI = SysInfo->WMSImpl->WMSAPI.get();
}

void FreeSysInfo() {
    if (!SysInfo) return;
    SysInfo->WMSAPI = nullptr;
    delete SysInfo->WMSImpl;
    SysInfo->WMSImpl = nullptr;
    delete SysInfo;
    SysInfo = nullptr;
}

namespace {

__attribute__((constructor)) void LibraryLoad() {
    try {
        core::LibraryAttach({"WmsLinkSF.ini", "WMSLog/SFLog/"});
        CreateSysInfo();
    } catch (...) {
    }
}

__attribute__((destructor)) void LibraryUnload() {
    try {
        FreeSysInfo();
        core::LibraryDetach();
    } catch (...) {
    }
}

}  // namespace
}  // namespace sf

extern "C" __attribute__((visibility("default"))) IDodUvef* QueryInterFace() {
    return sf::SysInfo ? sf::SysInfo->WMSImpl : nullptr;
}
