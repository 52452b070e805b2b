#pragma once
// A client with the real WmsLinkHT plug-in, its five settings pointing at a fake HT service, one sales order
// ready to submit and, for the bill suites, stock bills with their supplier, purchase order and return.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/text/text.h"
#include "platform/xml/xml.h"
#include "tests/support/fake_ht.h"
#include "tests/support/plugin_host.h"
#include "tests/support/profiles.h"
#include "tests/support/shown_dialog.h"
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

// The five settings of the tests, the service at url.
inline void SetService(support::PluginHost& h, const std::string& url) {
    h.SetCfg("WMSHTURL", url);
    h.SetCfg("WMSHTPartnerId", "P-100");
    h.SetCfg("WMSHTPartnerKey", kPartnerKey);
    h.SetCfg("WMSHTWAREHOUSEID", "EC_XM_WH");
    h.SetCfg("WMSHTCUSTOMERID", "85000310");
}

class HtClient : public ::testing::Test {
protected:
    void SetUp() override {
        SetService(h, service.Url());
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

// Stock bills of warehouse 3, none submitted yet. The goods' HT code (skuCode) is their barcode, as the goods
// upload writes it; a third goods (13) was never uploaded. Nothing was pushed yet.
//   stock-in 1 "RK-1": a purchase receipt of order 900 from supplier 301, two lines;
//   stock-in 2 "TH-2": a sales return 800 sent back by 王五, one line;
//   stock-out 1 "CK-1": a purchase return 700 to supplier 301, two lines.
inline void SeedBills(support::PluginHost& h) {
    h.Exec(
        "delete from G_Wms_HT_GoodsInfo; delete from G_Cfg_ProviderList; delete from G_Purchase_Order;"
        "delete from G_Purchase_Return; delete from G_SellBack_List; delete from G_Stock_StockIN;"
        "delete from G_Stock_StockINDetail; delete from G_Stock_StockOut; delete from G_Stock_StockOutDetail;"
        "delete from G_Wms_HT_AsnOrder; delete from G_Wms_HT_AsnOrderProducts; delete from G_Wms_HT_RmaOrder;"
        "delete from G_Wms_HT_RmaOrderProducts; delete from G_Wms_HT_SalesOrder;"
        "delete from G_Wms_HT_SalesOrderProducts;"
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode, GoodsID, SpecID) values"
        " ('85000310', '6901234567890', ' 茶杯 ', ' 6901234567890 ', 11, 1),"
        " ('85000310', '6902', '茶壶', '6902', 12, 0);"
        "insert into G_Cfg_ProviderList(ProviderID, ProviderName, Tel, Email, Province, City, town, Adr, Zip)"
        " values(301, ' 华南茶业 ', '0755-26001234', 'tea@example.com', '广东省', '深圳市', '南山区',"
        " ' 科技园1号 ', '518000');"
        "insert into G_Purchase_Order(OrderID, RcvDate) values(900, '2026-03-10 10:00:00');"
        "insert into G_Purchase_Return(OrderID, ProviderID, LogisticID) values(700, 301, 5);"
        "insert into G_SellBack_List(TradeID, TradeID2, SndTo, Tel, Province, City, Town, Adr, zip) values"
        " (800, 4711, '王五', '13900000001', '福建省', '厦门市', '湖里区', ' 金山路1号 ', '361000');"
        "insert into G_Stock_StockIN(StockINID, BillID, theCause, bWmsPost, CurStatus, OperationID,"
        " WareHouseID, ProviderID, LogisticID, Remark, regDate) values"
        " (1, 'RK-1', '采购入库', 0, 0, 900, 3, 301, 5, ' 春茶到货 ', '2026-03-01 09:30:00'),"
        " (2, 'TH-2', '退货入库', 0, 0, 800, 3, NULL, NULL, '', '2026-03-03 09:30:00');"
        "insert into G_Stock_StockINDetail(BillID, RecID, GoodsID, SpecID, GoodsCount, Price) values"
        " (1, 1, 11, 1, 20, 60), (1, 2, 12, 0, 5.5, 36), (2, 3, 12, 0, 1, 30);"
        "insert into G_Stock_StockOut(StockOutID, BillID, theCause, bWmsPost, CurStatus, OperationID,"
        " WareHouseID, sDate, Remark, GoodsTotal) values"
        " (1, 'CK-1', '采购退货', 0, 0, 700, 3, '2026-03-02 11:00:00', ' 茶杯有裂纹 ', 12.5);"
        "insert into G_Stock_StockOutDetail(BillID, RecID, GoodsID, SpecID, GoodsCount, Price) values"
        " (1, 1, 11, 1, 2, 10.005), (1, 2, 12, 0, 1, NULL);");
}

// The stock bills ready, the dialogs shown recorded, and the requests and statements counted per case.
class HtBills : public HtClient {
protected:
    void SetUp() override {
        HtClient::SetUp();
        SeedBills(h);
        h.App().onModal = [this](forms::TForm& form) {
            dialogs.push_back(support::ReadDialog(form));
            return forms::mrClose;
        };
    }

    // Starts a case of a table afresh: the bills as seeded with the change, no boxes, dialogs, requests,
    // host commands or statements counted from here.
    void NextCase(const std::string& change = "") {
        SeedBills(h);
        if (!change.empty()) h.Exec(change);
        h.App().boxes.clear();
        dialogs.clear();
        service.Http().ClearRequests();
        h.Db().HostCommands().Clear();
        statements = h.Db().Statements().size();
    }

    // The statements the plug-in ran since NextCase that mention the text.
    int StatementsWith(const std::string& part) {
        int n = 0;
        for (size_t i = statements; i < h.Db().Statements().size(); ++i)
            if (h.Db().Statements()[i].find(part) != std::string::npos) ++n;
        return n;
    }

    std::vector<std::string> HostCommandTexts() {
        std::vector<std::string> texts;
        for (const auto& command : h.Db().HostCommands().Commands()) texts.push_back(command.Text);
        return texts;
    }

    // The one request of the case.
    fake::HtRequest OnlyRequest() {
        const std::vector<fake::HtRequest> requests = service.Requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? fake::HtRequest{} : requests.back();
    }

    std::vector<support::ShownDialog> dialogs;
    size_t statements = 0;
};

// "[提示] " + text: a box as PluginHost::BoxTexts lists it.
inline std::string Box(const std::string& text) { return "[提示] " + text; }

// The current local time as the documents write it.
inline std::string NowText() { return text::FormatDateTime("yyyy-mm-dd hh:nn:ss", text::Now()); }

// HT as the suites across the providers meet it.
inline const bool kProfile = support::RegisterProfile(
    {.plugin = "WmsLinkHT",
     .urlKey = "WMSHTURL",
     .fake = [] { return std::make_unique<support::TFakeOf<fake::HtService>>(kPartnerKey); },
     .serve = SetService,
     .seed = SeedOrder,
     .seedStockIn = SeedBills});

}  // namespace httest
