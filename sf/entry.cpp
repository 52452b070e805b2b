// The SF plug-in's library entry and its one export.

#include "core/pluginentry.h"
#include "sf/wmsimpl.h"

WMS_PLUGIN_ENTRY(sf::TWMSImpl, "WmsLinkSF.ini", "WMSLog/SFLog/")
