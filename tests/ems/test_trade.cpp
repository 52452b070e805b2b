// Sales orders through the real plug-in: the refusals, the order notice and its document, the cancel and the
// order's bWmsPost flag.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/ems/ems_fixture.h"

namespace {

using emstest::EmsClient;
using emstest::kCarrierNote;
using emstest::kWarehouseNote;
using emstest::TDocument;
using emstest::Values;

// Submits and cancels sales orders through the plug-in and checks three things after each call:
// the document the service received, the message boxes, and the order's bWmsPost flag. The flag
// ties the tests together: a submit that succeeds sets it to 1, which blocks another submit, and a
// cancel that succeeds sets it to 2, which does not. Tests that vary the order go through
// Submitted, which makes order 1 submittable again before it applies the change. Tests of refusals
// check instead that no request went out and that the flag kept its value.
class EmsTrade : public EmsClient {
protected:
    // Gives the document that order 1 produces after the SQL in change, or from the present rows
    // if change is empty. The flag is reset first because a previous submit left it at 1 and a
    // second one would be refused; that is what lets the tests call this in a loop. Old requests
    // are dropped so that the one taken belongs to this submit.
    TDocument Submitted(const std::string& change) {
        h.Exec("update G_Trade_TradeList set bWmsPost=0");
        if (!change.empty()) h.Exec(change);
        service.Http().ClearRequests();
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(h->SubmitTrade(1));
        return TDocument(TakeRequest().content);
    }
};

TEST_F(EmsTrade, SubmitSendsTheOrderNotice) {
    ASSERT_TRUE(h->SubmitTrade(1));
    EXPECT_TRUE(h.App().boxes.empty());
    // The flag moves to 1 once the service has accepted the order.
    EXPECT_EQ(Flag("G_Trade_TradeList", "TradeID", 1), "1");
    TDocument doc(TakeRequest().content);
    // Stops here if the body did not parse, as the checks below would all fail for that one
    // reason.
    ASSERT_TRUE(doc.Loaded());
    // Compares the order of the elements as well as their names. There is no cod_amount, since
    // this order is not paid on delivery.
    EXPECT_EQ(TDocument::ChildNames(doc.Root()), (std::vector<std::string>{"warehouse_code",
                                                                           "owner_code",
                                                                           "order_id",
                                                                           "order_type_code",
                                                                           "order_type_name",
                                                                           "LogisticProviderId",
                                                                           "LogisticProviderName",
                                                                           "receiver_code",
                                                                           "receiver_name",
                                                                           "consignee",
                                                                           "post_Code",
                                                                           "phone",
                                                                           "prov",
                                                                           "city",
                                                                           "district",
                                                                           "address",
                                                                           "count",
                                                                           "sku_count",
                                                                           "total_price",
                                                                           "iscod",
                                                                           "shop_name",
                                                                           "order_source",
                                                                           "ship_memo",
                                                                           "remark",
                                                                           "details"}));
    // The count of 3 is the sum of the quantities, 2 + 1, while sku_count is the number of lines,
    // 2. The total is the order's own Alltotal and not worked out from the lines: 2 x 10.5 + 1 x
    // 100 would give 121, not 110.5.
    ExpectValues(doc, {{"warehouse_code", "EMS-WH1"},
                       {"owner_code", "OWNER01"},
                       {"order_id", "T1001"},
                       {"order_type_code", "T201"},
                       {"order_type_name", "B2C"},
                       {"LogisticProviderId", "SF"},
                       {"LogisticProviderName", "顺丰速运"},
                       {"receiver_code", "7"},
                       {"receiver_name", "买家甲"},
                       {"consignee", "张三"},
                       {"post_Code", "361000"},
                       {"phone", "13812345678"},
                       {"prov", "福建省"},
                       {"city", "厦门市"},
                       {"district", "思明区"},
                       {"address", "软件园二期"},
                       {"count", "3"},
                       {"sku_count", "2"},
                       {"total_price", "110.5"},
                       {"iscod", "0"},
                       {"shop_name", "旗舰店"},
                       {"order_source", "TAOBAO"},
                       {"ship_memo", "周末送货"},
                       {"remark", "老客户"}});
    // One inner list for each detail element, its children written as name=value in document
    // order, so a swapped or additional child fails too.
    EXPECT_EQ(doc.Details(), (std::vector<std::vector<std::string>>{
                                 {"sku_code=SKU11", "count=2", "junk_count=0", "sale_price=10.5"},
                                 {"sku_code=SKU12", "count=1", "junk_count=0", "sale_price=100"}}));
}

TEST_F(EmsTrade, TheDocumentFollowsTheOrder) {
    // There is no where clause, so a case built on this changes every row of the order table.
    const std::string order = "update G_Trade_TradeList set ";
    // Each case makes one change to the seeded rows and names just the elements it affects. The
    // expected value tells two outcomes apart: std::nullopt means the element is absent, while ""
    // means it is present without text. So an order without lines loses details and sku_count but
    // keeps an empty count, and a missing order type row leaves order_type_code empty while
    // order_type_name stays B2C. The owner code changed in G_Cfg_Sys does not reach the document,
    // because the settings in use are those read at Init.
    struct Case {
        const char* name;
        std::string change;
        Values values;
    } cases[] = {
        {"cash on delivery", order + "ChargeType='货到付款'", {{"iscod", "1"}, {"cod_amount", "110.5"}}},
        {"a charge type that merely holds the words",
         order + "ChargeType='货到付款 '",
         {{"iscod", "0"}, {"cod_amount", std::nullopt}}},
        {"empty receiver and remarks",
         order + "CustomerID=NULL, TradeNick='', SndTo=NULL, Zip='', Tel=NULL, Province=NULL, City='', "
                 "Town=NULL, Adr='', CustomerRemark=NULL, Remark='', Alltotal=NULL",
         {{"receiver_code", std::nullopt},
          {"receiver_name", std::nullopt},
          {"consignee", std::nullopt},
          {"post_Code", std::nullopt},
          {"phone", std::nullopt},
          {"prov", std::nullopt},
          {"city", std::nullopt},
          {"district", std::nullopt},
          {"address", std::nullopt},
          {"ship_memo", std::nullopt},
          {"remark", std::nullopt},
          {"total_price", std::nullopt},
          {"iscod", "0"}}},
        {"no order type row",
         "delete from G_Wms_EMS_OrderType",
         {{"order_type_code", ""}, {"order_type_name", "B2C"}}},
        {"settings changed after Init",
         "update G_Cfg_Sys set CfgValue='' where CfgKey='WMSEMSOwnerCode'",
         {{"owner_code", "OWNER01"}}},
        {"no lines",
         "delete from G_Trade_GoodsList",
         {{"details", std::nullopt}, {"sku_count", std::nullopt}, {"count", ""}}},
        {"goods without an EMS code",
         "delete from V_WMS_EMSGoodsBarCode where GoodsID=12",
         {{"details/detail[2]/sku_code", ""}}},
        {"shop without a row", order + "ShopID=99", {{"order_source", "OTHER"}, {"shop_name", std::nullopt}}},
        {"shop id that is not a number", order + "ShopID=''", {{"order_source", "OTHER"}}},
        {"no line price",
         "update G_Trade_GoodsList set SellPrice=NULL where RecID=2",
         {{"details/detail[2]/sale_price", std::nullopt}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the seeded rows back first, since some cases delete whole tables. Without it the
        // case that empties the order lines would leave the later ones without a second detail to
        // look at.
        emstest::ReseedBills(h);
        TDocument doc = Submitted(c.change);
        for (const auto& [path, expected] : c.values) {
            // pugixml paths have no index: walk to the second detail by hand.
            if (path.rfind("details/detail[2]/", 0) == 0) {
                // Walking past missing nodes is harmless in pugixml: the child or sibling of a
                // null node is again a null node, so a document without details ends in the absent
                // branch below.
                pugi::xml_node second = doc.Root().child("details").first_child().next_sibling();
                // 18 is the length of "details/detail[2]/", so "details/detail[2]/sku_code" leaves
                // "sku_code".
                pugi::xml_node node = second.child(path.substr(18).c_str());
                // A null node converts to false and becomes std::nullopt; a node that exists but
                // has no text gives "", which is what goods without an EMS code expect.
                EXPECT_EQ(node ? std::optional<std::string>(xml::AnsiText(node)) : std::nullopt, expected)
                    << path;
            } else {
                EXPECT_EQ(doc.Value(path), expected) << path;
            }
        }
    }
}

TEST_F(EmsTrade, TheOrderSourceComesFromTheShopType) {
    // The type is written as an SQL literal with its own quotes, so that NULL can stand in the
    // same table as the names.
    struct Case {
        const char* type;
        const char* code;
    } cases[] = {
        {"'京东商城'", "JD"},   {"'淘宝网'", "TAOBAO"},   {"'天猫商城'", "TAOBAO"},
        {"'拍拍网'", "PAIPAI"}, {"'当当网'", "DANGDANG"}, {"'Amazon'", "AMAZON"},
        {"'amazon'", "OTHER"},  {"'一号店'", "OTHER"},    {"NULL", "OTHER"},
    };
    // The names are matched exactly, case included: 'Amazon' gives AMAZON while 'amazon' falls to
    // OTHER, as do an unlisted shop type and NULL. Two names, 淘宝网 and 天猫商城, share the code TAOBAO.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // No reseeding is needed between cases: each overwrites ShopType in all shop rows, and
        // Submitted resets the order's flag.
        ExpectValues(Submitted(std::string("update G_Cfg_ShopList set ShopType=") + c.type),
                     {{"order_source", c.code}});
    }
}

// The order of the checks shows where a case breaks several things at once. With the flag at 1 and
// both mappings missing, the box speaks of the earlier submit; with just the mappings missing, it
// names the carrier and not the warehouse. A mapping row with an empty code is refused like a
// missing row.
TEST_F(EmsTrade, RefusalsComeInTheirOrderAndSendNothing) {
    const std::string order = "update G_Trade_TradeList set ";
    // The box is the text after the "[提示] " prefix, which the loop adds. The id is 1 except in the
    // first case, which asks for an order that does not exist.
    struct Case {
        const char* name;
        std::string change;
        int id;
        std::string box;
    } cases[] = {
        {"no order", "", 9, "订单异常，未找到该单号！ "},
        {"already submitted, both mappings missing too", order + "bWmsPost=1, LogisticID=6, WareHouseID=2", 1,
         "订单号: T1001已提交到WMS系统,不能重复提交。"},
        {"both mappings missing", order + "LogisticID=6, WareHouseID=2", 1,
         "Zembrin承运商: 圆通快递\r\n" + kCarrierNote},
        {"a carrier without a client row", order + "LogisticID=77", 1, "Zembrin承运商: \r\n" + kCarrierNote},
        {"an empty carrier code", "update G_Wms_EMS_LogisticInfo set WMSlogisticsProviderCode=''", 1,
         "Zembrin承运商: 顺丰速运\r\n" + kCarrierNote},
        {"warehouse unmapped", order + "WareHouseID=2", 1, "Zembrin仓库代码: 2\r\n" + kWarehouseNote},
        {"an empty warehouse code", "update G_Wms_EMS_WareHouseList set WMSWarehouseCode=''", 1,
         "Zembrin仓库代码: 1\r\n" + kWarehouseNote},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what any earlier case changed, the emptied codes included, so that each refusal
        // has the cause its case names.
        h.Exec(
            "update G_Trade_TradeList set bWmsPost=0, LogisticID=5, WareHouseID=1;"
            "update G_Wms_EMS_LogisticInfo set WMSlogisticsProviderCode='SF';"
            "update G_Wms_EMS_WareHouseList set WMSWarehouseCode='EMS-WH1'");
        if (!c.change.empty()) h.Exec(c.change);
        // Read after the change, because one case sets the flag to 1 itself; a refusal must leave
        // whatever value it found.
        const std::string flag = Flag("G_Trade_TradeList", "TradeID", 1);
        // Cleared for each case, so that the comparison below also proves there was one box and no
        // second.
        h.App().boxes.clear();
        EXPECT_FALSE(h->SubmitTrade(c.id));
        EXPECT_EQ(h.BoxTexts(), (std::vector<std::string>{"[提示] " + c.box}));
        EXPECT_EQ(Flag("G_Trade_TradeList", "TradeID", 1), flag);
    }
    // Checked once after the loop, which covers all the cases together: a single request from any
    // of them would fail it.
    EXPECT_EQ(RequestCount(), 0u);
}

TEST_F(EmsTrade, CancelSetsTheFlagToTwoAndACancelledOrderGoesAgain) {
    EXPECT_TRUE(h->CancelTrade(1)) << "an order never submitted is cancelled all the same";
    fake::EmsRequest r = TakeRequest();
    TDocument doc(r.content);
    // A cancel identifies the order by warehouse, owner and number and carries nothing else.
    EXPECT_EQ(TDocument::ChildNames(doc.Root()),
              (std::vector<std::string>{"warehouse_code", "owner_code", "order_id"}));
    EXPECT_EQ(doc.Value("warehouse_code"), "EMS-WH1");
    EXPECT_EQ(doc.Value("owner_code"), "OWNER01");
    EXPECT_EQ(doc.Value("order_id"), "T1001");
    // The order had flag 0 and goes straight to 2, without having been 1.
    EXPECT_EQ(Flag("G_Trade_TradeList", "TradeID", 1), "2");

    EXPECT_TRUE(h->SubmitTrade(1)) << "2 does not block a submit";
    TakeRequest();
    EXPECT_EQ(Flag("G_Trade_TradeList", "TradeID", 1), "1");

    // The queued failure answers the next request, which is the cancel below. The flag then stays
    // at 1, so the order still counts as submitted.
    service.Push(fake::EmsAnswer::Failure, "E1", "已发货");
    EXPECT_FALSE(h->CancelTrade(1));
    EXPECT_EQ(Flag("G_Trade_TradeList", "TradeID", 1), "1");
}

TEST_F(EmsTrade, CancelRefusals) {
    h.App().boxes.clear();
    EXPECT_FALSE(h->CancelTrade(9));
    EXPECT_TRUE(h.App().boxes.empty()) << "no order: silent";
    // Two ways to have no warehouse code: an order in warehouse 2, which has no mapping, and a
    // mapping whose code is empty. The second change first moves the order back to warehouse 1;
    // otherwise it would meet the first cause again.
    for (const char* change : {"update G_Trade_TradeList set WareHouseID=2",
                               "update G_Trade_TradeList set WareHouseID=1;"
                               "update G_Wms_EMS_WareHouseList set WMSWarehouseCode=''"}) {
        SCOPED_TRACE(change);
        h.Exec(change);
        h.App().boxes.clear();
        EXPECT_FALSE(h->CancelTrade(1));
        // Asserted, because the next line reads the first box.
        ASSERT_EQ(h.App().boxes.size(), 1u);
        // A position of 0 means the text begins with these words; what follows differs between the
        // cases and is left unchecked.
        EXPECT_EQ(h.App().boxes[0].text.find("Zembrin仓库代码: "), 0u);
    }
    EXPECT_EQ(RequestCount(), 0u);
    // Neither kind of refusal may mark the order as cancelled.
    EXPECT_EQ(Flag("G_Trade_TradeList", "TradeID", 1), "0");
}

}  // namespace
