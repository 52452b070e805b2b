#pragma once
// A client with the real WmsLinkEMS plug-in, its four settings pointing at a fake EMS service, and one bill
// of every kind ready to send.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/text.h"
#include "platform/xml/xml.h"
#include "tests/support/fake_ems.h"
#include "tests/support/plugin_host.h"
#include "tests/support/profiles.h"
#include "tests/support/test_document.h"

namespace emstest {

inline constexpr const char* kKeyValue = "KV-secret-77";

// The second lines of the refusals for an unmapped warehouse and carrier.
inline const std::string kWarehouseNote =
    "未匹配对应的WMS仓库代码,请在“设置-仓储接口设置-EMS仓储设置-仓库列表中匹配设置。“";
inline const std::string kCarrierNote =
    "未匹配对应的WMS承运商,请在“设置-仓储接口设置-EMS仓储设置-承运商列表中匹配设置。“";

using TDocument = support::TDocument;
// Expected element values by path; nullopt for an element that must be missing.
using Values = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Warehouse 1 is mapped to EMS-WH1, warehouse 2 is not; carrier 5 is mapped to SF, carrier 6 is not.
// Sales order 1 (shop 3, a 天猫商城 shop) with two lines. Stock-in bills 1 to 4: purchase, sales return,
// transfer, stock-take. Stock-out bills 1 to 3: purchase return, transfer, sales.
inline void SeedBills(support::PluginHost& h) {
    h.Exec(
        "insert into G_Wms_EMS_OrderType(order_type, order_type_name, order_type_code) values"
        " ('1', '采购入库', 'T101'), ('1', '退货入库', 'T102'), ('1', '其它入库', 'T109'),"
        " ('2', 'B2C', 'T201'), ('3', '退供应商出库', 'T301'), ('3', '其它出库', 'T309');"
        "insert into G_Wms_EMS_WareHouseList(WarehouseID, WMSWarehouseCode) values(1, 'EMS-WH1');"
        "insert into G_Cfg_LogisticList(LogisticID, name) values(5, '顺丰速运'), (6, '圆通快递');"
        "insert into G_Wms_EMS_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(5, 'SF');"
        "insert into G_Cfg_ShopList(ShopID, ShopName, ShopType) values(3, '旗舰店', '天猫商城');"
        "insert into V_WMS_EMSGoodsBarCode(GoodsID, SpecID, sku_code, GoodsName, barcode) values"
        " (11, 1, 'SKU11', '茶杯', '690111'), (12, 0, 'SKU12', '茶壶', NULL);"
        "insert into G_Cfg_ProviderList(ProviderID, ProviderName, LinkMan, Tel, Zip, Adr) values"
        " (8, '茶叶供应商', '李四', '0592-1234', '361001', '湖里区1号');"

        "insert into G_Trade_TradeList(TradeID, TradeNo, bWmsPost, ShopID, ChargeType, Alltotal, WareHouseID,"
        " LogisticID, CustomerID, TradeNick, SndTo, Zip, Tel, Province, City, Town, Adr, CustomerRemark, "
        "Remark)"
        " values(1, 'T1001', 0, 3, '在线支付', 110.5, 1, 5, 7, '买家甲', '张三', '361000', '13812345678',"
        " '福建省', '厦门市', '思明区', '软件园二期', '周末送货', '老客户');"
        "insert into G_Trade_GoodsList(TradeID, RecID, GoodsID, SpecID, SellCount, SellPrice) values"
        " (1, 1, 11, 1, 2, 10.5), (1, 2, 12, 0, 1, 100);"

        "insert into G_Purchase_Order(OrderID, RcvDate) values(50, '2026-12-20 10:30:00');"
        "insert into G_SellBack_List(TradeID, TradeID2, CustomerID, TradeNick, SndTo, Tel) values"
        " (60, 1, 7, '买家甲', '张三', '13812345678');"
        "insert into G_Stock_StockDB(BillID, WareHouseOut) values(70, 2);"
        "insert into G_Stock_StockIN(StockINID, BillID, theCause, bWmsPost, CurStatus, OperationID, "
        "WareHouseID,"
        " ProviderID, LogisticID, Remark) values"
        " (1, 'RK001', '采购入库', 0, 0, 50, 1, 8, 5, '首批到货'),"
        " (2, 'RK002', '退货入库', 0, 0, 60, 1, NULL, 5, NULL),"
        " (3, 'RK003', '调拨入库', 0, 0, 70, 1, NULL, 6, NULL),"
        " (4, 'RK004', '库存盘点', 0, 0, NULL, 1, NULL, NULL, NULL);"
        "insert into G_Stock_StockINDetail(BillID, RecID, GoodsID, SpecID, GoodsCount, Price, Unit) values"
        " (1, 1, 11, 1, 5, 8.5, '个'), (1, 2, 13, 0, 1, NULL, NULL),"
        " (2, 3, 11, 1, 1, 10.5, '个'), (3, 4, 12, 0, 2, 100, '把'), (4, 5, 12, 0, 3, NULL, '把');"

        "insert into G_Purchase_Return(OrderID, ProviderID, LogisticID) values(80, 8, 6);"
        "insert into G_Stock_StockOut(StockOutID, BillID, theCause, bWmsPost, CurStatus, OperationID,"
        " WareHouseID) values"
        " (1, 'CK001', '采购退货', 0, 0, 80, 1), (2, 'CK002', '调拨出库', 0, 0, 80, 1),"
        " (3, 'CK003', '销售出库', 0, 0, NULL, 1);"
        "insert into G_Stock_StockOutDetail(BillID, RecID, GoodsID, SpecID, GoodsCount) values"
        " (1, 1, 11, 1, 3), (1, 2, 12, 0, 1), (2, 3, 12, 0, 4), (3, 4, 11, 1, 1);");
}

// The seeded rows again, as they were.
inline void ReseedBills(support::PluginHost& h) {
    for (const char* table :
         {"G_Wms_EMS_OrderType", "G_Wms_EMS_WareHouseList", "G_Cfg_LogisticList", "G_Wms_EMS_LogisticInfo",
          "G_Cfg_ShopList", "V_WMS_EMSGoodsBarCode", "G_Cfg_ProviderList", "G_Trade_TradeList",
          "G_Trade_GoodsList", "G_Purchase_Order", "G_SellBack_List", "G_Stock_StockDB", "G_Stock_StockIN",
          "G_Stock_StockINDetail", "G_Purchase_Return", "G_Stock_StockOut", "G_Stock_StockOutDetail"})
        h.Exec(std::string("delete from ") + table);
    SeedBills(h);
}

// The four settings of the tests, the service at url.
inline void SetService(support::PluginHost& h, const std::string& url) {
    h.SetCfg("WMSEMSURL", url);
    h.SetCfg("WMSEMSAppKey", "APP-01");
    h.SetCfg("WMSEMSkeyValue", kKeyValue);
    h.SetCfg("WMSEMSOwnerCode", "OWNER01");
}

class EmsClient : public ::testing::Test {
protected:
    void SetUp() override {
        SetService(h, service.Url());
        SeedBills(h);
        h.Init();
    }
    void TearDown() override { EXPECT_EQ(h.Db().OpenHandles(), 0); }

    std::string Flag(const char* table, const char* idColumn, int id) {
        return h.Scalar(std::string("select bWmsPost from ") + table + " where " + idColumn + "=" +
                        std::to_string(id));
    }

    // The one request the service received since the last call.
    fake::EmsRequest TakeRequest() {
        std::vector<fake::EmsRequest> requests = service.Requests();
        service.Http().ClearRequests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? fake::EmsRequest() : requests.back();
    }
    size_t RequestCount() const { return service.Requests().size(); }
    // The sent document holds each value at its path.
    void ExpectValues(const TDocument& doc, const Values& values) {
        ASSERT_TRUE(doc.Loaded());
        for (const auto& [path, expected] : values) EXPECT_EQ(doc.Value(path), expected) << path;
    }

    fake::EmsService service{kKeyValue};
    support::PluginHost h{"WmsLinkEMS"};
};

// The request tests, of the body and its post (test_servicelink.cpp) and of the reply and the request kinds
// (test_protocol.cpp), one suite.
class EmsRequest : public EmsClient {};

// EMS as the suites across the providers meet it.
inline const bool kProfile = support::RegisterProfile(
    {.plugin = "WmsLinkEMS",
     .urlKey = "WMSEMSURL",
     .fake = [] { return std::make_unique<support::TFakeOf<fake::EmsService>>(kKeyValue); },
     .serve = SetService,
     .seed = SeedBills});

}  // namespace emstest
