#pragma once
// The settings each provider's client holds for the cross-provider suites: every plug-in pointed at its fake
// service with the account the fake knows; and the SF order they submit.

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

// An SF order of one line of uploaded goods, ready to submit: TradeID 1.
inline void SeedSfOrder(support::PluginHost& h) {
    h.Exec(
        "insert into G_Wms_SF_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(4, 'SF');"
        "insert into G_Trade_TradeList(TradeID, TradeNo, bWmsPost, LogisticID, WareHouseID, SndTo, "
        "CustomerRemark) values(1, 'T1', 0, 4, 3, '张三', '尽快发货');"
        "insert into G_Wms_SF_Bas_SKU(SKU, CustomerID, Descr_C, GoodsID, SpecID) "
        "values('111', 'OWNER1', '茶杯', 11, 1);"
        "insert into G_Trade_GoodsList(TradeID, RecNO, GoodsID, SpecID, SellCount, SellPrice) "
        "values(1, 1, 11, 1, 2, 12.5)");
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
