#pragma once
// The settings each provider's client holds for the cross-provider suites: every plug-in pointed at its fake
// service with the account the fake knows.

#include <string>
#include <utility>

#include "tests/ems/ems_fixture.h"
#include "tests/ht/ht_fixture.h"
#include "tests/sf/sf_fixture.h"
#include "tests/support/plugin_host.h"
#include "tests/ttx/ttx_fixture.h"

namespace replytest {

inline void SetSfSettings(support::PluginHost& h, const std::string& url) {
    for (const auto& [key, value] : {std::pair{"WMSSFURL", url},
                                     {"WMSSFUSERNAME", sftest::kUser},
                                     {"WMSSFPASSWORD", sftest::kPassword},
                                     {"WMSSFWAREHOUSEID", sftest::kWarehouse},
                                     {"WMSSFCUSTOMERID", sftest::kCustomer},
                                     {"WMSSFCUSTID", sftest::kCargoOwner}})
        h.SetCfg(key, value);
}

inline void SetHtSettings(support::PluginHost& h, const std::string& url) {
    h.SetCfg("WMSHTURL", url);
    h.SetCfg("WMSHTPartnerId", "P-100");
    h.SetCfg("WMSHTPartnerKey", httest::kPartnerKey);
    h.SetCfg("WMSHTWAREHOUSEID", "EC_XM_WH");
    h.SetCfg("WMSHTCUSTOMERID", "85000310");
}

inline void SetEmsSettings(support::PluginHost& h, const std::string& url) {
    h.SetCfg("WMSEMSURL", url);
    h.SetCfg("WMSEMSAppKey", "APP-01");
    h.SetCfg("WMSEMSkeyValue", emstest::kKeyValue);
    h.SetCfg("WMSEMSOwnerCode", "OWNER01");
}

inline void SetTtxSettings(support::PluginHost& h, const std::string& url) {
    h.SetCfg("TTXWMSURL", url);
    h.SetCfg("TTXWMSOwnerCode", ttxtest::kOwner);
}

}  // namespace replytest
