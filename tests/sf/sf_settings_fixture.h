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
#include "tests/support/fake_sf.h"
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
    // Another account, owner and address typed on the base page and saved: the client's settings change, the
    // plug-in's stay as Init read them.
    void SaveAnotherAccount() {
        ChoosePage(0);
        const std::pair<const char*, std::string> typed[] = {
            {"edtURL", fake::ClosedUrl()}, {"edtUserName", "other"}, {"edtPassword", "other-pw"},
            {"edtWarehouseID", "WH99"},    {"edtCustID", "OWNER9"},  {"edtCustomerid", "WMSZZ"}};
        for (const auto& [edit, value] : typed) SetText(Find(edit), value);
        Click("btnSave");
        ASSERT_EQ(Cfg("WMSSFURL"), fake::ClosedUrl());
    }
    // The account fields of a request, as sent: username, password, warehouseid, customerid.
    static std::vector<std::string> AccountOf(const fake::SfRequest& request) {
        return {request.Field("username"), request.Field("password"), request.Field("warehouseid"),
                request.Field("customerid")};
    }
};

}  // namespace sftest
