#pragma once
// The SF settings window opened through the real plug-in and driven as a user would.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/text/text.h"
#include "sf_query_fixture.h"
#include "tests/support/plugin_host.h"
#include "tests/support/settings_fixture.h"

namespace sftest {

using support::Child;
using support::SetText;
using support::Text;

class SfSettingsTest : public support::SettingsWindowTest {
protected:
    SfSettingsTest() : SettingsWindowTest("WmsLinkSF") {}

    // The account the dialogs that talk to the service send with, at that address.
    void SetAccount(const std::string& url) {
        h.SetCfg("WMSSFURL", url);
        h.SetCfg("WMSSFUSERNAME", "user");
        h.SetCfg("WMSSFPASSWORD", "pw");
        h.SetCfg("WMSSFWAREHOUSEID", "WH01");
        h.SetCfg("WMSSFCUSTOMERID", "WMSQT");
    }
};

}  // namespace sftest
