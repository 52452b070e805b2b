// Sales orders through the real plug-in: the refusals in their order, the ShipmentRequest document with its
// presence rules, the cancel and the order's bWmsPost flag.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/ttx/ttx_fixture.h"

namespace {

using ttxtest::TDocument;
using ttxtest::TtxClient;

// Submits and cancels orders, then checks the document the service received, the boxes shown and
// the order's bWmsPost. The flag becomes 1 after an accepted submit and 2 after an accepted
// cancel; 1 blocks a further submit, 2 does not. Refusals decided from the order's own data send
// no request and leave the flag alone, and a cancel refused by the service leaves it too.
class TtxTrade : public TtxClient {
protected:
    // Ties the fixture's helper to the order's submit call. The change is SQL that alters the
    // seeded order, or "" to take it as it stands.
    TDocument Submitted(const std::string& change) {
        return TtxClient::Submitted(&IDodUvef::SubmitTrade, "ShipmentRequest", change);
    }
};

TEST_F(TtxTrade, SubmitSendsTheShipmentRequestAndMarksTheOrder) {
    const TDocument doc = Submitted("");
    EXPECT_EQ(TradeFlag(), "1");
    // The pairs stand in document order, because their names are compared with the root's children
    // below. TotalQty 3 is the sum over the two lines, the first of which has 2. Mobile holds the
    // same number as Phone: both come from the order's tel.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"Company", "ZMBN01"},        {"WareHouse", "HZ01"},   {"TotalQty", "3"},
        {"TotalLines", "2"},          {"ShipmentId", "T-001"}, {"TorderCode", "T-000"},
        {"ShipmentType", "销售出库"}, {"Carrier", "ZTO"},      {"Name", "张三"},
        {"PostCode", "310000"},       {"Phone", "0571-8888"},  {"Mobile", "0571-8888"},
        {"State", "浙江省"},          {"City", "杭州市"},      {"District", "西湖区"},
        {"Address", "文三路1号"},     {"Invoice", "N"},        {"ShopName", "旗舰店"},
    };
    std::vector<std::string> names;
    for (const auto& [name, value] : values) {
        names.push_back(name);
        EXPECT_EQ(doc.Value(name), value) << name;
    }
    // Items holds child elements instead of a text, so it has no pair above and its name is added
    // by hand as the last child.
    names.push_back("Items");
    EXPECT_EQ(TDocument::ChildNames(doc.Root()), names);
    const pugi::xml_node first = doc.Root().child("Items").first_child();
    EXPECT_EQ(TDocument::ChildNames(first),
              (std::vector<std::string>{"Item", "ItemName", "ItemCount", "Sprice"}));
    EXPECT_EQ(xml::AnsiText(first.child("Item")), "A-11");
    EXPECT_EQ(xml::AnsiText(first.child("ItemName")), "西湖龙井");
    EXPECT_EQ(xml::AnsiText(first.child("ItemCount")), "2");
    EXPECT_EQ(xml::AnsiText(first.child("Sprice")), "10.5");
    EXPECT_EQ(xml::AnsiText(first.next_sibling().child("Item")), "A-12");
}

TEST_F(TtxTrade, EmptyOptionalValuesLeaveTheirElementsOut) {
    // Five of these values stand behind one optional element or more: zip for PostCode, tel for
    // Phone, tradeno2 for TorderCode, ShopID for ShopName and SellPrice for Sprice. The remaining
    // two, sndto and adr, feed elements that must stay even when they have nothing to say.
    TDocument doc = Submitted(
        "update G_Trade_TradeList set zip='', tel=null, tradeno2='', ShopID=99, sndto='', adr=null;"
        "update G_Trade_GoodsList set SellPrice=null where RecID=2");
    EXPECT_EQ(TDocument::ChildNames(doc.Root()),
              (std::vector<std::string>{"Company", "WareHouse", "TotalQty", "TotalLines", "ShipmentId",
                                        "ShipmentType", "Carrier", "Name", "Mobile", "State", "City",
                                        "District", "Address", "Invoice", "Items"}));
    // The name list above proves these three are present; this shows they are empty. Clearing tel
    // therefore drops Phone but leaves an empty Mobile.
    for (const char* empty : {"Name", "Mobile", "Address"}) EXPECT_EQ(doc.Value(empty), "") << empty;
    // RecID 2 is the last line and the one whose price was cleared, so its Sprice is missing.
    EXPECT_EQ(TDocument::ChildNames(doc.Root().child("Items").last_child()),
              (std::vector<std::string>{"Item", "ItemName", "ItemCount"}));
}

TEST_F(TtxTrade, SubmitRefusalsInTheirOrder) {
    const std::string goodsTail = "\r\n未设置对应的WMS商品资料,请在“设置-仓储接口设置-商品列表中设置上传。“";
    // Two rows break more than one rule to pin the order of the checks. The submitted order also
    // has the unmapped carrier 6, yet gets the box about submitting twice; with carrier and
    // warehouse both unmapped, just the carrier is named. An order without lines is refused with
    // no box at all. Lines whose goods have no code are gathered into one box, joined by a comma.
    const struct {
        const char* name;
        const char* change;
        int id;
        std::vector<std::string> boxes;
    } cases[] = {
        {"no order", "", 2, {"订单异常，未找到该单号！ "}},
        {"already submitted",
         "update G_Trade_TradeList set bWmsPost=1, LogisticID=6",
         1,
         {"订单号: T-001已提交到WMS系统,不能重复提交。"}},
        {"carrier before warehouse",
         "update G_Trade_TradeList set LogisticID=6, WarehouseID=4",
         1,
         {"Zembrin承运商: 韵达快递\r\n未匹配对应的WMS承运商,请在“设置-仓储接口设置-承运商列表中匹配设置。“"}},
        {"warehouse",
         "update G_Trade_TradeList set WarehouseID=5",
         1,
         {"Zembrin仓库代码: 5\r\n未匹配对应的WMS仓库代码,请在“设置-仓储接口设置-仓库列表中匹配设置。“"}},
        {"no lines", "delete from G_Trade_GoodsList", 1, {}},
        {"goods without a code",
         "insert into G_Trade_GoodsList(TradeID, RecID, RecNO, GoodsID, SpecID, SellCount) values"
         " (1, 3, 3, 13, 0, 1), (1, 4, 4, 14, 0, 1)",
         1,
         {"Zembrin以下商品编码: G-13,14" + goodsTail}},
        // Nothing to list, refused all the same: the line would go out with an empty Item.
        {"goods the client no longer holds",
         "insert into G_Trade_GoodsList(TradeID, RecID, RecNO, GoodsID, SpecID, SellCount) values"
         " (1, 3, 3, null, 0, 1)",
         1,
         {"Zembrin以下商品编码: " + goodsTail}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh data. Otherwise the deleted lines of one row, or the flag
        // set by another, would decide the cases after it.
        ttxtest::Seed(h);
        if (*c.change) h.Exec(c.change);
        h.App().boxes.clear();
        EXPECT_FALSE(h->SubmitTrade(c.id));
        std::vector<std::string> expected;
        for (const std::string& box : c.boxes) expected.push_back("[提示] " + box);
        EXPECT_EQ(h.BoxTexts(), expected);
        // All these refusals come before anything is sent.
        EXPECT_TRUE(service.Requests().empty());
        // The flag is counted over the whole table: 1 where the case set it itself, 0 where a
        // refused submit must not have marked the order.
        EXPECT_EQ(h.Scalar("select count(*) from G_Trade_TradeList where bWmsPost=1"),
                  std::string(c.name) == "already submitted" ? "1" : "0");
    }
}

TEST_F(TtxTrade, ACancelledOrderMayBeSubmittedAgain) {
    // This is the value a cancel writes, as the next test shows.
    h.Exec("update G_Trade_TradeList set bWmsPost=2");
    ASSERT_TRUE(h->SubmitTrade(1));
    EXPECT_EQ(TradeFlag(), "1");
}

TEST_F(TtxTrade, CancelSendsTheShipmentCancelAndFlagsTheOrder) {
    ASSERT_TRUE(h->CancelTrade(1));  // never submitted: the cancel goes all the same
    EXPECT_EQ(TradeFlag(), "2");
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(service.Requests()[0].subject, "ShipmentCancelRequest");
    const TDocument doc = LastDocument();
    EXPECT_STREQ(doc.Root().name(), "ShipmentCancelRequest");
    // A cancel names the order by company, warehouse and number alone, with no lines or address.
    EXPECT_EQ(TDocument::ChildNames(doc.Root()),
              (std::vector<std::string>{"Company", "WareHouse", "ShipmentId"}));
    EXPECT_EQ(doc.Value("ShipmentId"), "T-001");

    // A refused cancel writes nothing.
    h.Exec("update G_Trade_TradeList set bWmsPost=1");
    // The flag was put to 1 just before, so a cancel that wrote 2 in spite of the refusal would
    // show below. The code and text given here return in the box.
    service.Push(fake::TtxRefusal("E5", "已发货"));
    EXPECT_FALSE(h->CancelTrade(1));
    EXPECT_EQ(h.BoxTexts(),
              (std::vector<std::string>{"[提示] 订单取消接口失败, 错误码: E5, 错误信息: 已发货"}));
    EXPECT_EQ(TradeFlag(), "1");
}

TEST_F(TtxTrade, CancelRefusals) {
    // A missing order ends a cancel in silence, whereas a submit of the same id shows a box.
    EXPECT_FALSE(h->CancelTrade(2));
    EXPECT_TRUE(h.App().boxes.empty());
    h.Exec("update G_Trade_TradeList set WareHouseID=4");
    EXPECT_FALSE(h->CancelTrade(1));
    EXPECT_EQ(h.BoxTexts(), (std::vector<std::string>{
                                "[提示] Zembrin仓库代码: 4\r\n"
                                "未匹配对应的WMS仓库代码,请在“设置-仓储接口设置-仓库列表中匹配设置。“"}));
    // Neither call reached the service, and the flag keeps its seeded 0.
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_EQ(TradeFlag(), "0");
}

}  // namespace
