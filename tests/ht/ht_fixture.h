#pragma once
// A client with the real WmsLinkHT plug-in, its five settings pointing at a fake HT service, and one sales
// order ready to submit.

#include <gtest/gtest.h>

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/text/text.h"
#include "platform/xml/xml.h"
#include "tests/support/fake_ht.h"
#include "tests/support/plugin_host.h"
#include "tests/support/test_document.h"

namespace httest {

inline constexpr const char* kPartnerKey = "KEY-9f3";

// Order 1 of shop 3 (a 天猫商城 shop), carrier 5 mapped to SFEXPRESS, two lines of uploaded goods.
inline void SeedOrder(support::PluginHost& h) {
    h.Exec(
        "delete from G_Cfg_ShopList; delete from G_Cfg_LogisticList; delete from G_Wms_HT_LogisticInfo;"
        "delete from G_Wms_HT_GoodsInfo; delete from G_Trade_TradeList; delete from G_Trade_GoodsList;"
        "insert into G_Cfg_ShopList(ShopID, ShopName, ShopType) values(3, '旗舰店', '天猫商城');"
        "insert into G_Cfg_LogisticList(LogisticID, name, remark) values(5, '顺丰速运', 'SF');"
        "insert into G_Wms_HT_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(5, 'SFEXPRESS');"
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode, GoodsID, SpecID) values"
        " ('85000310', '111', ' 茶杯 ', ' 6901234567890 ', 11, 1),"
        " ('85000310', '120', '茶壶', '6902', 12, 0);"
        "insert into G_Trade_TradeList(TradeID, TradeNo, tradeno2, bWmsPost, ShopID, RegTime, ChargeType,"
        " GoodsTotal, Alltotal, FavourableTotal, Remark, bInvoice, InvoiceTitle, LogisticID, PostID, SndTo, "
        "Zip,"
        " Tel, Province, City, Town, Adr) values(1, ' T20240101-1 ', 'T20240101-0', 0, 3, '2024-03-05 "
        "14:07:09',"
        " '在线支付', 120.5, 110.375, 10.125, ' 周末送货 ', 1, ' 厦门某公司 ', 5, '', ' 张三 ', ' 361000 ',"
        " ' 0592-5551234 13812345678 ', '福建省', '厦门市', '思明区', ' 软件园二期 ');"
        "insert into G_Trade_GoodsList(TradeID, RecID, GoodsID, SpecID, SellCount, SellPrice) values"
        " (1, 1, 11, 1, 2, 10.005), (1, 2, 12, 0, 1, 100);");
}

class HtClient : public ::testing::Test {
protected:
    void SetUp() override {
        h.SetCfg("WMSHTURL", service.Url());
        h.SetCfg("WMSHTPartnerId", "P-100");
        h.SetCfg("WMSHTPartnerKey", kPartnerKey);
        h.SetCfg("WMSHTWAREHOUSEID", "EC_XM_WH");
        h.SetCfg("WMSHTCUSTOMERID", "85000310");
        SeedOrder(h);
        h.Init();
    }
    void TearDown() override { EXPECT_EQ(h.Db().OpenHandles(), 0); }

    std::string Flag(int tradeId = 1) {
        return h.Scalar("select bWmsPost from G_Trade_TradeList where TradeID=" + std::to_string(tradeId));
    }

    fake::HtService service{kPartnerKey};
    support::PluginHost h{"WmsLinkHT"};
};

using TDocument = support::TDocument;

}  // namespace httest
