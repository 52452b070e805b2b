// The HT plug-in's library entry and its one export.

#include "core/pluginentry.h"
#include "ht/wmsimpl.h"

WMS_PLUGIN_ENTRY(ht::TWMSImpl, "WmsLinkHT.ini", "WMSLog/HTLog/")
