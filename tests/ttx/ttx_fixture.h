#pragma once
// A client with the real WmsLinkTTX plug-in, its two settings pointing at a fake TTX service, a mapped
// warehouse and carrier, uploaded goods, a stock-in bill and a sales order ready to submit.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/text.h"
#include "tests/support/fake_ttx.h"
#include "tests/support/plugin_host.h"
#include "tests/support/profiles.h"
#include "tests/support/reply_cases.h"
#include "tests/support/shown_dialog.h"
#include "tests/support/test_document.h"

namespace ttxtest {

using support::TDocument;

inline constexpr const char* kOwner = "ZMBN01";
inline constexpr const char* kWareHouse = "HZ01";

// Warehouse 3 is HZ01, warehouse 4 has no mapping, warehouse 5 an empty one; carrier 5 is ZTO, carrier 6 has
// no mapping. Goods 11 and 12 are uploaded for the owner at HZ01, goods 13 only at another warehouse, goods
// 14 is not in the client's goods view. Stock-in bill 1 (a purchase received for order 901) and sales order 1
// each have lines of goods 11 and 12. Stock-out bill 1 returns goods to supplier 301 (purchase return 700,
// carrier 5), bill 2 is a transfer without a purchase return, bill 3 the delivery of sales order 1.
inline void Seed(support::PluginHost& h) {
    h.Exec(
        "delete from G_Cfg_ShopList; delete from G_Cfg_LogisticList; delete from G_Wms_TTX_LogisticInfo;"
        "delete from G_Wms_TTX_WareHouseList; delete from G_Wms_TTX_GoodsInfo;"
        "delete from V_WMS_EMS_TTX_GoodsBarCode; delete from G_Purchase_Order; delete from G_Stock_StockIN;"
        "delete from G_Stock_StockINDetail; delete from G_Trade_TradeList; delete from G_Trade_GoodsList;"
        "delete from G_Cfg_ProviderList; delete from G_Purchase_Return; delete from G_Stock_StockOut;"
        "delete from G_Stock_StockOutDetail; delete from G_Wms_TTX_StockInConfirm;"
        "delete from G_Wms_TTX_StockInConfirm_Detail; delete from G_Wms_TTX_OrderConfirm;"
        "delete from G_Wms_TTX_OrderConfirm_Detail;"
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
        " (1, 1, 1, 11, 0, 2, 10.5), (1, 2, 2, 12, 0, 1, 100);"
        "insert into G_Cfg_ProviderList(ProviderID, ProviderName, Tel, Province, City, town, Adr, Zip) values"
        " (301, '华南茶业', '0755-2600', '广东省', '深圳市', '南山区', '科技园1号', '518000');"
        "insert into G_Purchase_Return(OrderID, ProviderID, LogisticID) values(700, 301, 5);"
        "insert into G_Stock_StockOut(StockOutID, BillID, theCause, bWmsPost, CurStatus, OperationID,"
        " WareHouseID) values(1, 'CK-001', '采购退货', 0, 0, 700, 3), (2, 'CK-002', '调拨出库', 0, 0, 999, "
        "3),"
        " (3, 'CK-003', '销售出库', 0, 0, 1, 3);"
        "insert into G_Stock_StockOutDetail(BillID, RecID, GoodsID, SpecID, GoodsCount, Price) values"
        " (1, 1, 11, 0, 4, 20), (1, 2, 12, 0, 1, null), (2, 3, 11, 0, 6, 20);");
}

// "<name>text</name>" for each field, the texts (system texts) as UTF-8.
inline std::string Elements(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields)
        out += "<" + name + ">" + text::ToUtf8(value) + "</" + name + ">";
    return out;
}

// An answer document holding the given elements (RECEIPT or SHIPMENT elements, or nothing).
inline std::string Answer(const std::string& inner) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Response>" + inner + "</Response>";
}

// One answer line: Item, ItemName, ItemCount and, unless nullptr, ItemStatus.
inline std::string ItemXml(const std::string& code, const std::string& name, const std::string& count,
                           const char* status) {
    std::vector<std::pair<std::string, std::string>> fields = {
        {"Item", code}, {"ItemName", name}, {"ItemCount", count}};
    if (status) fields.emplace_back("ItemStatus", status);
    return "<Item>" + Elements(fields) + "</Item>";
}

// Replies judged by all their Success elements, wherever they stand and however their text is written: only a
// Success whose text is "false" refuses, here with code E9 and description "拒绝", and the refusal shows the
// box `refusal`.
inline std::vector<support::TReplyCase> SuccessReplies(const std::string& refusal) {
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const std::string reason = "<Code>E9</Code><Description>" + text::ToUtf8("拒绝") + "</Description>";
    return {
        {"a later Success",
         decl + "<Response><Success>true</Success><Success>false</Success>" + reason + "</Response>",
         false,
         {refusal}},
        {"an attribute",
         decl + "<Response><Success type=\"bool\">false</Success>" + reason + "</Response>",
         false,
         {refusal}},
        {"CDATA",
         decl + "<Response><Success><![CDATA[false]]></Success>" + reason + "</Response>",
         false,
         {refusal}},
        {"nested, in blanks and capitals",
         decl + "<Response><Result><Success>\r\n FALSE\t</Success></Result>" + reason + "</Response>",
         false,
         {refusal}},
        {"true", fake::TtxSuccess(), true, {}},
        {"false only outside Success texts",
         decl + "<Response><Success result=\"false\">true</Success><Result>false</Result><Success>not "
                "false</Success><success>false</success></Response>",
         true,
         {}},
    };
}

// The box of an HTML page, which is no reply of the service: the box of a reply that cannot be read.
inline const std::string kNotTheService = "[提示] 异常：返回的信息不是有效的 XML 文档";

// The box of a bill or order at warehouse 4, which has no mapping.
inline const std::string kWarehouseMessage =
    "[提示] Zembrin仓库代码: 4\r\n未匹配对应的WMS仓库代码,请在“设置-仓储接口设置-仓库列表中匹配设置。“";

// The two settings of the tests, the service at url.
inline void SetService(support::PluginHost& h, const std::string& url) {
    h.SetCfg("TTXWMSURL", url);
    h.SetCfg("TTXWMSOwnerCode", kOwner);
}

class TtxClient : public ::testing::Test {
protected:
    void SetUp() override {
        h.App().onModal = [this](forms::TForm& form) {
            dialogs.push_back(support::ReadDialog(form));
            return forms::mrClose;
        };
        SetService(h, service.Url());
        Seed(h);
        h.Init();
    }

    std::string StockInFlag(int id = 1) {
        return h.Scalar("select bWmsPost from G_Stock_StockIN where StockINID=" + std::to_string(id));
    }
    std::string TradeFlag(int id = 1) {
        return h.Scalar("select bWmsPost from G_Trade_TradeList where TradeID=" + std::to_string(id));
    }
    // Reseeds, applies the change (none when empty) and submits bill or order 1, which must be accepted
    // without a box in one request of that subject, the document's root; the document the service received.
    TDocument Submitted(bool (IDodUvef::*submit)(std::int32_t), const char* subject,
                        const std::string& change) {
        Seed(h);
        if (!change.empty()) h.Exec(change);
        service.Http().ClearRequests();
        h.App().boxes.clear();
        EXPECT_TRUE((h.Plugin().*submit)(1));
        EXPECT_TRUE(h.App().boxes.empty());
        const std::vector<fake::TtxRequest> requests = service.Requests();
        EXPECT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests.empty() ? std::string() : requests.back().subject, subject);
        TDocument doc = LastDocument();
        EXPECT_STREQ(doc.Root().name(), subject);
        return doc;
    }
    // The document of the last request, parsed.
    TDocument LastDocument() {
        const std::vector<fake::TtxRequest> requests = service.Requests();
        return TDocument(requests.empty() ? "" : requests.back().document);
    }

    fake::TtxService service;
    support::PluginHost h{"WmsLinkTTX"};
    std::vector<support::ShownDialog> dialogs;
};

// TTX as the suites across the providers meet it.
inline const bool kProfile =
    support::RegisterProfile({.plugin = "WmsLinkTTX",
                              .urlKey = "TTXWMSURL",
                              .fake = [] { return std::make_unique<support::TFakeOf<fake::TtxService>>(); },
                              .serve = SetService,
                              .seed = Seed});

}  // namespace ttxtest
