#pragma once
// The SF plug-in's library-wide record: it owns the plug-in object and points at the object's transport.

#include <cstdint>
#include <string>

#include "core/client.h"
#include "core/wmsapi.h"

namespace sf {

class TWMSImpl;

struct TWMSInfo {
    std::string URL, UserName, Password, WarehouseID, CustomerID, CustID, Reserved;
};

struct TSysInfo {
    std::string ExeFolder;  // the client's program folder, without a trailing separator
    TWMSInfo WMSInfo;
    HostDatabase* Database = nullptr;
    std::int32_t Reserved = 0;
    HostSession* Session = nullptr;
    TWMSImpl* WMSImpl = nullptr;
    core::TWMSAPI* WMSAPI = nullptr;
};

extern TSysInfo* SysInfo;

void CreateSysInfo();
void FreeSysInfo();

}  // namespace sf
