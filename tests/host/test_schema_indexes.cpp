// The client schema keys its tables the way a client database holding them does: every statement the plug-ins
// send for an order finds its rows through a key or an index, reading no table whole and building no index of
// its own on every call.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/text.h"
#include "tests/support/fake_ems.h"
#include "tests/support/fake_ht.h"
#include "tests/support/fake_sf.h"
#include "tests/support/fake_sf_query.h"
#include "tests/support/fake_ttx.h"
#include "tests/support/plugin_host.h"
#include "tests/support/profiles.h"

namespace {

// The plan steps of the statements sent since `from` that read a whole table or build a temporary index.
std::vector<std::string> FullReads(support::PluginHost& h, size_t from) {
    // The list is copied before the loop because the explain queries below go through the same
    // database object; a list that grew meanwhile would leave the iterators dangling or feed the
    // loop its own statements.
    const std::vector<std::string> sent(h.Db().Statements().begin() + static_cast<std::ptrdiff_t>(from),
                                        h.Db().Statements().end());
    std::vector<std::string> found;
    for (const std::string& sql : sent) {
        // Inserts are skipped by their first six characters alone, so an insert fed by a select
        // goes unchecked too. A shorter statement is no trouble: substr from 0 gives what there
        // is.
        if (text::SameText(sql.substr(0, 6), "insert")) continue;
        // With this prefix SQLite describes how it would run the statement and does not run it, so
        // explaining an update changes no row.
        THandle plan = h.Db().OpenQuery("explain query plan " + sql, 0, 0);
        TDataSet* steps = h.Db().GetDataSet(plan);
        for (steps->First(); !steps->Eof(); steps->Next()) {
            const std::string step = steps->FieldByName("detail").AsString();
            // SQLite writes SCAN for a walk over a whole table or index and SEARCH for a lookup by
            // key. A select without a table shows as SCAN CONSTANT ROW and is let through. An
            // index built for one call shows as SEARCH ... USING AUTOMATIC ..., so it needs a test
            // of its own.
            if ((step.starts_with("SCAN ") && step.find("CONSTANT ROW") == std::string::npos) ||
                step.find("AUTOMATIC") != std::string::npos)
                found.push_back(step + " | " + sql);
        }
        h.Db().CloseQuery(plan);
    }
    return found;
}

// Three orders of two lines each, shop 1, carrier 3, warehouse 1; the goods 1 and 2 of every provider.
void SeedOrders(support::PluginHost& h) {
    // The ids here, shop 1, carrier 3 and warehouse 1, are the ones the orders further down carry;
    // change them together, or the lookups for an order find no row.
    h.Exec(
        "insert into G_Cfg_ShopList(ShopID, ShopName, ShopType) values(1, '旗舰店', '天猫商城');"
        "insert into G_Cfg_LogisticList(LogisticID, name) values(3, '顺丰速运');"
        "insert into G_Wms_SF_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(3, 'SF');"
        "insert into G_Wms_SF_WareHouseList(WarehouseID, WMSWarehouseCode) values(1, 'SFWH');"
        "insert into G_Wms_HT_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(3, 'SF');"
        "insert into G_Wms_EMS_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(3, 'SF');"
        "insert into G_Wms_EMS_WareHouseList(WarehouseID, WMSWarehouseCode) values(1, 'EMSWH');"
        "insert into G_Wms_EMS_OrderType(order_type, order_type_name, order_type_code) values('2', 'B2C', "
        "'B2C');"
        "insert into G_Wms_TTX_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(3, 'SF');"
        "insert into G_Wms_TTX_WareHouseList(WarehouseID, WMSWarehouseCode) values(1, 'TTXWH');");
    // For 2 the goods get SKU S2, item codes E2 and T2, GoodsNo G2 and barcode 6902. SpecID is 1
    // throughout, as in the order lines, which refer to goods by GoodsID and SpecID.
    for (const char* n : {"1", "2"}) {
        const std::string g = n;
        h.Exec(
            "insert into G_Wms_SF_Bas_SKU(SKU, CustomerID, Descr_C, GoodsID, SpecID) values('S" + g +
            "', 'OWNER', '商品', " + g +
            ", 1);"
            "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode, GoodsID, SpecID) "
            "values('C', "
            "'690" +
            g + "', '商品', '690" + g + "', " + g +
            ", 1);"
            "insert into V_WMS_EMSGoodsBarCode(GoodsID, SpecID, sku_code, GoodsName) values(" +
            g + ", 1, 'E" + g +
            "', '商品');"
            "insert into G_Wms_TTX_GoodsInfo(CompanyID, WareHouseID, ItemCode, ItemName, BarCode, GoodsID, "
            "SpecID) values('OWNER', 'TTXWH', 'T" +
            g + "', '商品', '690" + g + "', " + g +
            ", 1);"
            "insert into V_WMS_EMS_TTX_GoodsBarCode(GoodsID, SpecID, GoodsNo, BarCode) values(" +
            g + ", 1, 'G" + g + "', '690" + g + "')");
    }
    for (const char* id : {"1", "2", "3"}) {
        const std::string t = id;
        h.Exec(
            "insert into G_Trade_TradeList(TradeID, TradeNo, RegTime, WareHouseID, SndTo, LogisticID, "
            "ShopID, "
            "Tel, ChargeType, bWmsPost) values(" +
            t + ", 'T" + t +
            "', '2026-12-16 09:30:00', 1, '王五', 3, 1, '13800000000', '款到发货', 0);"
            "insert into G_Trade_GoodsList(TradeID, RecNO, GoodsID, SpecID, SellCount, SellPrice) values(" +
            t + ", 1, 1, 1, 2, 5.5), (" + t + ", 2, 2, 1, 1, 3)");
        // What EMS pushes for a shipped order.
        h.Exec(
            "insert into G_Wms_EMS_OrderConfirm(order_id, status, operate_time, LogisticProviderId) "
            "values('T" +
            t +
            "', 'SHIP', '2026-12-16 11:00:00', 'SF');"
            "insert into G_Wms_EMS_OrderConfirm_Package(order_id, mailno) values('T" +
            t + "', 'M" + t + "')");
    }
}

TEST(SchemaIndexes, NoStatementOfAnOrderReadsATableWhole) {
    fake::SfService sf;
    // The status answer repeats the order number it was asked for, so a query for T2 gets T2 back
    // with waybill WBT2. Every other method gets a plain success.
    sf.SetHandler([](const fake::SfRequest& r) {
        if (r.method != "queryStatus") return fake::SfSuccess();
        const std::string no = fake::ChildText(r.Header(), "ORDERNO");
        return fake::SfStatus({fake::TradeOrderInfo(no, "10", "SF", "WB" + no)});
    });
    // The key given to these two fakes must equal the one in the matching plug-in's settings
    // below.
    fake::HtService ht("KEY");
    fake::EmsService ems("KEY");
    fake::TtxService ttx;
    struct Plugin {
        const char* name;
        std::vector<std::pair<const char*, std::string>> settings;
    } plugins[] = {
        {"WmsLinkSF",
         {{"WMSSFURL", sf.Url()}, {"WMSSFUSERNAME", "u"}, {"WMSSFPASSWORD", "p"}, {"WMSSFCUSTID", "OWNER"}}},
        {"WmsLinkHT", {{"WMSHTURL", ht.Url()}, {"WMSHTPartnerId", "P"}, {"WMSHTPartnerKey", "KEY"}}},
        {"WmsLinkEMS", {{"WMSEMSURL", ems.Url()}, {"WMSEMSAppKey", "A"}, {"WMSEMSkeyValue", "KEY"}}},
        {"WmsLinkTTX", {{"TTXWMSURL", ttx.Url()}, {"TTXWMSOwnerCode", "OWNER"}}},
    };
    // The loop below runs only the plug-ins listed in the table, so one left out would go
    // unchecked without this call.
    support::ExpectEveryProvider(
        plugins, [](const Plugin& p) { return p.name; }, "the plug-ins' settings");
    for (const Plugin& p : plugins) {
        SCOPED_TRACE(p.name);
        support::PluginHost h(p.name);
        // Settings and rows go in before Init, so that whatever it reads is already there.
        for (const auto& [key, value] : p.settings) h.SetCfg(key, value);
        SeedOrders(h);
        h.Init();
        // Taken after Init, so the statements of seeding and start-up stay out of the check.
        const size_t from = h.Db().Statements().size();
        // The submit has to succeed: an order refused early would send fewer statements, and the
        // check would pass having seen little.
        EXPECT_TRUE(h->SubmitTrade(1)) << testing::PrintToString(h.BoxTexts());
        h->QueryTradeStatus("1,2,3");
        // Each offending step is a failure of its own, so one run lists them all with their
        // statements.
        for (const std::string& read : FullReads(h, from)) ADD_FAILURE() << read;
    }
}

}  // namespace
