// The TTX plug-in's library entry and its one export.

#include "core/pluginentry.h"
#include "ttx/wmsimpl.h"

WMS_PLUGIN_ENTRY(ttx::TWMSImpl, "WmsLinkTTX.ini", "WMSLog/TTXEMSLog/")
