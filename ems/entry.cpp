// The EMS plug-in's library entry and its one export.

#include "core/pluginentry.h"
#include "ems/wmsimpl.h"

WMS_PLUGIN_ENTRY(ems::TWMSImpl, "WmsLinkEMS.ini", "WMSLog/EMSLog/")
