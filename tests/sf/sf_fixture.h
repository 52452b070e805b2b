#pragma once
// A client with the SF plug-in loaded, its six settings pointing at the fake SF service, and helpers for
// the rows the submits read. Every test ends with every result set closed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/text/text.h"
#include "tests/support/fake_sf.h"
#include "tests/support/plugin_host.h"
#include "tests/support/profiles.h"

namespace sftest {

// The settings every test starts with; the user name and the password hold Chinese characters, so the body
// shows which of them goes as UTF-8 and which in the code page.
inline constexpr const char* kUser = "顺丰仓";
inline constexpr const char* kPassword = "密码x1";
inline constexpr const char* kWarehouse = "WH-01";
inline constexpr const char* kCustomer = "KH 01";
inline constexpr const char* kCargoOwner = "OWNER1";

// The six settings above, the service at url.
inline void SetService(support::PluginHost& h, const std::string& url) {
    h.SetCfg("WMSSFURL", url);
    h.SetCfg("WMSSFUSERNAME", kUser);
    h.SetCfg("WMSSFPASSWORD", kPassword);
    h.SetCfg("WMSSFWAREHOUSEID", kWarehouse);
    h.SetCfg("WMSSFCUSTOMERID", kCustomer);
    h.SetCfg("WMSSFCUSTID", kCargoOwner);
}

// An order of one line of uploaded goods, ready to submit: TradeID 1.
inline void SeedOrder(support::PluginHost& h) {
    h.Exec(
        "insert into G_Wms_SF_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(4, 'SF');"
        "insert into G_Trade_TradeList(TradeID, TradeNo, bWmsPost, LogisticID, WareHouseID, SndTo, "
        "CustomerRemark) values(1, 'T1', 0, 4, 3, '张三', '尽快发货');"
        "insert into G_Wms_SF_Bas_SKU(SKU, CustomerID, Descr_C, GoodsID, SpecID) "
        "values('111', 'OWNER1', '茶杯', 11, 1);"
        "insert into G_Trade_GoodsList(TradeID, RecNO, GoodsID, SpecID, SellCount, SellPrice) "
        "values(1, 1, 11, 1, 2, 12.5)");
}

// A purchase receipt of one line of uploaded goods from supplier 301, ready to submit: StockINID 1.
inline void SeedStockIn(support::PluginHost& h) {
    h.Exec(
        "insert into G_Wms_SF_Bas_Customer(CustomerID, Customer_Type, Descr_C) values(301, 'VE', "
        "'华南供应商');"
        "insert into G_Purchase_Order(OrderID, RcvDate) values(900, '2026-02-10 16:00:00');"
        "insert into G_Stock_StockIN(StockINID, BillID, theCause, OperationID, WareHouseID, ProviderID, "
        "LogisticID) values(1, 'R1', '采购入库', 900, 3, 301, 4);"
        "insert into G_Stock_StockINDetail(BillID, RecNo, GoodsID, SpecID, GoodsCount, Price) "
        "values(1, 1, 11, 1, 4, 3.25)");
}

class SfTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetService(h, sf.Url());
        h.Init();
    }
    void TearDown() override { EXPECT_EQ(h.Db().OpenHandles(), 0); }

    // Before the first operation: the switch is read once.
    void DebugOn() { h.WriteIni("[Default]\r\nIsDebug=1\r\n"); }

    // A goods record kept for SF; its SKU is GoodsID followed by SpecID.
    void AddSku(int goodsId, int specId, const std::string& owner) {
        std::string sku = text::IntToStr(goodsId) + text::IntToStr(specId);
        h.Exec("insert into G_Wms_SF_Bas_SKU(SKU, CustomerID, Descr_C, GoodsID, SpecID) values('" + sku +
               "', " + (owner.empty() ? std::string("null") : "'" + owner + "'") + ", '商品" + sku + "', " +
               text::IntToStr(goodsId) + ", " + text::IntToStr(specId) + ")");
    }

    // The goods of the line refusal tables: 13, 16, 17 and 18 with the owners "A", "B", none and "a"; every
    // other goods id has no SF goods code.
    void AddOwnedSkus() {
        AddSku(13, 0, "A");
        AddSku(16, 0, "B");
        AddSku(17, 0, "");
        AddSku(18, 0, "a");
    }
    // What follows the goods ids without SF goods code in their refusal.
    static constexpr const char* kMissingSku =
        "\r\n未设置对应的顺丰WMS商品资料,请在“设置-仓储接口-商品列表中设置上传。“";

    // A supplier uploaded to SF.
    void AddSupplier(int customerId, const std::string& type = "VE") {
        h.Exec(
            "insert into G_Wms_SF_Bas_Customer(CustomerID, Customer_Type, Descr_C, Address1, City, Province, "
            "Zip, Contact1, Contact1_Tel1, Contact1_Tel2) values(" +
            text::IntToStr(customerId) + ", '" + type +
            "', '华南供应商', '深圳市南山区1号', '深圳', '广东', '518000', '李四', '0755-1234', "
            "'13900000001')");
    }

    // The statements that write (anything but a select), in order.
    std::vector<std::string> Writes() {
        std::vector<std::string> out;
        for (const auto& sql : h.Db().Statements())
            if (!text::SameText(text::Trim(sql).substr(0, 6), "select")) out.push_back(sql);
        return out;
    }

    bool Ran(const std::string& part) {
        for (const auto& sql : h.Db().Statements())
            if (sql.find(part) != std::string::npos) return true;
        return false;
    }

    fake::SfService sf;
    support::PluginHost h{"WmsLinkSF"};
};

inline std::string Box(const std::string& text) { return "[提示] " + text; }
using Boxes = std::vector<std::string>;

// SF as the suites across the providers meet it.
inline const bool kProfile =
    support::RegisterProfile({.plugin = "WmsLinkSF",
                              .urlKey = "WMSSFURL",
                              .fake = [] { return std::make_unique<support::TFakeOf<fake::SfService>>(); },
                              .serve = SetService,
                              .seed = SeedOrder,
                              .seedStockIn = SeedStockIn});

}  // namespace sftest
