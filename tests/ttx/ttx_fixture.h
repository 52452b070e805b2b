#pragma once
// A client with the real WmsLinkTTX plug-in, its two settings pointing at a fake TTX service, a mapped
// warehouse and carrier, uploaded goods, a stock-in bill and a sales order ready to submit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_ttx.h"
#include "tests/support/plugin_host.h"
#include "tests/support/test_document.h"

namespace ttxtest {

using support::TDocument;

inline constexpr const char* kOwner = "ZMBN01";
inline constexpr const char* kWareHouse = "HZ01";

// Warehouse 3 is HZ01, warehouse 4 has no mapping, warehouse 5 an empty one; carrier 5 is ZTO, carrier 6 has
// no mapping. Goods 11 and 12 are uploaded for the owner at HZ01, goods 13 only at another warehouse, goods
// 14 is not in the client's goods view. Stock-in bill 1 (a purchase received for order 901) and sales order 1
// each have lines of goods 11 and 12.
inline void Seed(support::PluginHost& h) {
    h.Exec(
        "delete from G_Cfg_ShopList; delete from G_Cfg_LogisticList; delete from G_Wms_TTX_LogisticInfo;"
        "delete from G_Wms_TTX_WareHouseList; delete from G_Wms_TTX_GoodsInfo;"
        "delete from V_WMS_EMS_TTX_GoodsBarCode; delete from G_Purchase_Order; delete from G_Stock_StockIN;"
        "delete from G_Stock_StockINDetail; delete from G_Trade_TradeList; delete from G_Trade_GoodsList;"
        "insert into G_Cfg_ShopList(ShopID, ShopName) values(7, '旗舰店');"
        "insert into G_Cfg_LogisticList(LogisticID, name) values(5, '中通快递'), (6, '韵达快递');"
        "insert into G_Wms_TTX_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(5, 'ZTO');"
        "insert into G_Wms_TTX_WareHouseList(WarehouseID, WMSWarehouseCode) values(3, 'HZ01'), (5, '');"
        "insert into G_Wms_TTX_GoodsInfo(CompanyID, WareHouseID, ItemCode, ItemName, BarCode, GoodsID, "
        "SpecID)"
        " values('ZMBN01', 'HZ01', 'A-11', '西湖龙井', '690111', 11, 0),"
        " ('ZMBN01', 'HZ01', 'A-12', '安吉白茶', '690112', 12, 0),"
        " ('ZMBN01', 'HZ02', 'A-13', '茶杯', '690113', 13, 0);"
        "insert into V_WMS_EMS_TTX_GoodsBarCode(GoodsID, SpecID, GoodsNo, BarCode) values"
        " (11, 0, 'G-11', '690111'), (12, 0, 'G-12', '690112'), (13, 0, 'G-13', '690113');"
        "insert into G_Purchase_Order(OrderID, RcvDate) values(901, '2013-03-05 10:30:00'),"
        " (902, '1900-01-01 00:00:00');"
        "insert into G_Stock_StockIN(StockINID, BillID, theCause, bWmsPost, CurStatus, OperationID,"
        " WareHouseID, regDate) values(1, 'RK-001', '采购入库', 0, 0, 901, 3, '2013-03-01 09:00:00');"
        "insert into G_Stock_StockINDetail(BillID, RecID, GoodsID, SpecID, GoodsCount, Price) values"
        " (1, 1, 11, 0, 5, 12.5), (1, 2, 12, 0, 2, null);"
        "insert into G_Trade_TradeList(TradeID, TradeNo, tradeno2, bWmsPost, WarehouseID, LogisticID, ShopID,"
        " SndTo, Zip, Tel, Province, City, Town, Adr) values(1, 'T-001', 'T-000', 0, 3, 5, 7, '张三',"
        " '310000', '0571-8888', '浙江省', '杭州市', '西湖区', '文三路1号');"
        "insert into G_Trade_GoodsList(TradeID, RecID, RecNO, GoodsID, SpecID, SellCount, SellPrice) values"
        " (1, 1, 1, 11, 0, 2, 10.5), (1, 2, 2, 12, 0, 1, 100);");
}

class TtxClient : public ::testing::Test {
protected:
    void SetUp() override {
        h.SetCfg("TTXWMSURL", service.Url());
        h.SetCfg("TTXWMSOwnerCode", kOwner);
        Seed(h);
        h.Init();
    }
    void TearDown() override { EXPECT_EQ(h.Db().OpenHandles(), 0); }

    std::string StockInFlag(int id = 1) {
        return h.Scalar("select bWmsPost from G_Stock_StockIN where StockINID=" + std::to_string(id));
    }
    std::string TradeFlag(int id = 1) {
        return h.Scalar("select bWmsPost from G_Trade_TradeList where TradeID=" + std::to_string(id));
    }
    // The document of the last request, parsed.
    TDocument LastDocument() {
        const std::vector<fake::TtxRequest> requests = service.Requests();
        return TDocument(requests.empty() ? "" : requests.back().document);
    }

    fake::TtxService service;
    support::PluginHost h{"WmsLinkTTX"};
};

}  // namespace ttxtest
