// Sales orders: SubmitTrade and CancelTrade against the fake SF service.

#include <gtest/gtest.h>

#include "sf_fixture.h"

namespace sftest {
namespace {

// The tests put orders and lines in by SQL, call SubmitTrade or CancelTrade on h, and compare the
// last request at sf, the message boxes and the order's bWmsPost. That mark ends at 1 after an
// accepted submit and at 2 after an accepted cancel; a refusal leaves it as it was.
class SfTrade : public SfTest {
protected:
    void SetUp() override {
        SfTest::SetUp();
        // AddOrder refers to both rows inserted here: shop 7 comes out as SOREFERENCE3 and
        // logistics id 4 as CARRIERID. Changing either id leaves the orders without that text.
        h.Exec("insert into G_cfg_ShopList(ShopID, ShopName) values(7, '旗舰店')");
        h.Exec("insert into G_Wms_SF_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(4, 'SF')");
    }

    // An order with every field the document reads.
    void AddOrder(int id, const std::string& extra = "") {
        // The three totals differ (90, 100.5 and 10.5), so a mix-up between them shows in the
        // document. bWmsPost is left out, which makes Flag return "null" for a fresh order.
        h.Exec(
            "insert into G_Trade_TradeList(TradeID, TradeNo, ShopID, RegTime, ChargeType, GoodsTotal, "
            "Alltotal, "
            "FavourableTotal, CustomerRemark, LogisticID, WareHouseID, CustomerID, TradeNick, SndTo, Zip, "
            "Tel, "
            "Province, City, Town, Adr) values(" +
            text::IntToStr(id) + ", 'T" + text::IntToStr(id) +
            "', 7, '2026-03-05 14:07:09', '货到付款', 90, 100.5, 10.5, '尽快发货', 4, 3, 55, 'buyer张', "
            "'张三', '518000', '13700000000', '广东', '深圳', '南山', '科技园1号')");
        // The extra text is a raw SET list run after the insert, so a caller can replace a value
        // filled in above, as TradeNo='' does. String values bring their own quotes.
        if (!extra.empty())
            h.Exec("update G_Trade_TradeList set " + extra + " where TradeID=" + text::IntToStr(id));
    }
    // Count and price are the same on each line; the goods number is built from the goods id, so
    // goods 11 gives G11.
    void AddLine(int tradeId, int recNo, int goodsId, int specId) {
        h.Exec(
            "insert into G_Trade_GoodsList(TradeID, RecNO, GoodsID, SpecID, SellCount, SellPrice, "
            "TradeGoodsNo) "
            "values(" +
            text::IntToStr(tradeId) + ", " + text::IntToStr(recNo) + ", " + text::IntToStr(goodsId) + ", " +
            text::IntToStr(specId) + ", 2, 12.5, 'G" + text::IntToStr(goodsId) + "')");
    }
    // coalesce gives an order that was never marked a text of its own, which keeps null apart from
    // 0 in the comparisons.
    std::string Flag(int id) {
        return h.Scalar("select coalesce(bWmsPost, 'null') from G_Trade_TradeList where TradeID=" +
                        text::IntToStr(id));
    }
};

TEST_F(SfTrade, SubmitSendsTheOrderDocument) {
    AddOrder(1);
    // The owners differ only in case and count as one, so the order passes the owner check.
    // Neither of them is sent: CUSTOMERID below is kCargoOwner.
    AddSku(11, 1, "OWNER-A");
    AddSku(12, 2, "owner-a");
    AddLine(1, 1, 11, 1);
    AddLine(1, 2, 12, 2);
    EXPECT_TRUE(h->SubmitTrade(1));
    EXPECT_TRUE(h.BoxTexts().empty());
    EXPECT_EQ(Flag(1), "1");

    fake::SfRequest r = sf.Last();
    EXPECT_EQ(r.method, "putSOData");
    EXPECT_EQ(r.messageId, "106");
    EXPECT_EQ(r.stdNo, "SO");
    EXPECT_STREQ(r.Root().name(), "putSOData");
    EXPECT_STREQ(r.Header().name(), "wmsSOHeaders");
    // Some columns feed two fields: the name 张三 goes to CONSIGNEENAME and c_Contact, the phone
    // number to c_TEL1 and c_TEL2, and the total 100.5 to h_EDI_01 and USERDEFINE2. The comparison
    // covers the order of the fields as well.
    EXPECT_EQ(
        r.HeaderFields(),
        (fake::Fields{
            {"CUSTOMERID", kCargoOwner}, {"ORDERTYPE", "SO"},          {"ORDERTIME", "2026-03-05 14:07:09"},
            {"SOREFERENCE1", "T1"},      {"SOREFERENCE2", "1"},        {"SOREFERENCE3", "旗舰店"},
            {"NOTES", "尽快发货"},       {"WAREHOUSEID", "3"},         {"CONSIGNEEID", "buyer张"},
            {"CONSIGNEENAME", "张三"},   {"c_Address1", "科技园1号"},  {"c_TEL1", "13700000000"},
            {"CARRIERID", "SF"},         {"c_CITY", "深圳"},           {"c_Contact", "张三"},
            {"c_PROVINCE", "广东"},      {"SUPPLIER_COUNTRY", "中国"}, {"c_ZIP", "518000"},
            {"c_TEL2", "13700000000"},   {"h_EDI_01", "100.5"},        {"USERDEFINE1", "10.5"},
            {"USERDEFINE2", "100.5"},    {"USERDEFINE3", "90"},        {"h_EDI_07", "Y"},
        }));
    // The lines follow the fields, inside the header element.
    EXPECT_EQ(fake::Children(r.Header()).back().first, "detailsItem");
    // Each line repeats the warehouse of its order. The SKU here reads as goods id followed by
    // spec id: 11 and 1 give 111, 12 and 2 give 122.
    EXPECT_EQ(r.Lines(), (std::vector<fake::Fields>{
                             {{"WAREHOUSEID", "3"},
                              {"ORDERLINENO", "1"},
                              {"SKU", "111"},
                              {"QTYORDERED_EACH", "2"},
                              {"d_EDI_01", "12.5"},
                              {"d_EDI_09", "G11"}},
                             {{"WAREHOUSEID", "3"},
                              {"ORDERLINENO", "2"},
                              {"SKU", "122"},
                              {"QTYORDERED_EACH", "2"},
                              {"d_EDI_01", "12.5"},
                              {"d_EDI_09", "G12"}},
                         }));
}

TEST_F(SfTrade, SparseOrderWithoutLinesSendsTheHeaderOnly) {
    // LogisticID 9 has no row in G_Wms_SF_LogisticInfo, and the columns not named stay null. The
    // document treats the gaps in two ways: the shop name and the totals are sent as empty
    // elements, while remark, consignee fields and carrier are left out altogether.
    h.Exec(
        "insert into G_Trade_TradeList(TradeID, TradeNo, WareHouseID, RegTime, LogisticID, ChargeType) "
        "values(2, 'T2', 3, '2026-03-05 08:00:00', 9, '款到发货')");
    EXPECT_TRUE(h->SubmitTrade(2));
    fake::SfRequest r = sf.Last();
    // No shop, no remark, no consignee texts, no carrier mapping, not cash on delivery.
    EXPECT_EQ(r.HeaderFields(), (fake::Fields{{"CUSTOMERID", kCargoOwner},
                                              {"ORDERTYPE", "SO"},
                                              {"ORDERTIME", "2026-03-05 08:00:00"},
                                              {"SOREFERENCE1", "T2"},
                                              {"SOREFERENCE2", "2"},
                                              {"SOREFERENCE3", ""},
                                              {"WAREHOUSEID", "3"},
                                              {"SUPPLIER_COUNTRY", "中国"},
                                              {"h_EDI_01", ""},
                                              {"USERDEFINE1", ""},
                                              {"USERDEFINE2", ""},
                                              {"USERDEFINE3", ""}}));
    EXPECT_TRUE(r.Lines().empty());
    EXPECT_EQ(Flag(2), "1");
}

TEST_F(SfTrade, CashOnDeliveryOnlyForTheExactText) {
    // The blanks before and after the text matter: the charge type is compared untrimmed.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"货到付款", true}, {"货到付款 ", false}, {" 货到付款", false}, {"款到发货", false}, {"", false}};
    int id = 10;
    for (const auto& [chargeType, cod] : cases) {
        SCOPED_TRACE(chargeType);
        // Each charge type gets an order of its own, since an accepted submit marks the order and
        // a second submit of it would be refused.
        AddOrder(++id, "ChargeType='" + chargeType + "'");
        ASSERT_TRUE(h->SubmitTrade(id));
        fake::SfRequest r = sf.Last();
        EXPECT_EQ(static_cast<bool>(r.Header().child("h_EDI_07")), cod);
        if (cod) {
            EXPECT_EQ(r.HeaderFields().back(), (std::pair<std::string, std::string>{"h_EDI_07", "Y"}));
        }
    }
}

TEST_F(SfTrade, OrderTimeFallsBackToNowWhenRegTimeIsNoDate) {
    int id = 0;
    // Each entry is the whole SET list for AddOrder: a text that is no date, an empty text and
    // null.
    for (const char* regTime : {"RegTime='昨天'", "RegTime=''", "RegTime=null"}) {
        SCOPED_TRACE(regTime);
        AddOrder(++id, regTime);
        // The time sent must lie between two readings of the clock. Comparing them as strings
        // works because the format has a fixed width with the largest unit first; equal seconds
        // are allowed on both sides.
        std::string before = text::FormatDateTime("yyyy-mm-dd hh:nn:ss", text::Now());
        ASSERT_TRUE(h->SubmitTrade(id));
        std::string after = text::FormatDateTime("yyyy-mm-dd hh:nn:ss", text::Now());
        std::string sent = fake::ChildText(sf.Last().Header(), "ORDERTIME");
        EXPECT_LE(before, sent);
        EXPECT_LE(sent, after);
    }
}

// One order for SubmitTrade with the outcome expected. An empty boxes list means more than
// silence: the test then also expects true, one more request and the mark 1.
struct RefusalCase {
    const char* name;
    int bWmsPost;            // -1: null
    std::vector<int> goods;  // one line per goods id
    Boxes boxes;             // none: submitted
};

TEST_F(SfTrade, RefusalsInTheirOrder) {
    // Goods 12 and 15 were never uploaded; the others belong to these owners.
    AddOwnedSkus();
    const std::string missing = kMissingSku;
    const std::string owners = "\r\n存在不同货主ID的商品, 同一个单据只能申请同个货主ID的商品。";
    // Two cases also break a later rule, which fixes the order of the checks. The first order
    // holds goods 12 without a code, but only the repeated submit is reported. The second holds 13
    // and 16, whose owners differ as the third case shows, but only the missing codes 12 and 15
    // are reported.
    const std::vector<RefusalCase> cases = {
        {"already submitted, before the lines", 1, {12}, {Box("订单号: T1已提交到WMS系统,不能重复提交。")}},
        {"goods without SF code, in line order",
         0,
         {12, 13, 15, 16},
         {Box("Zembrin以下商品: 12,15" + missing)}},
        {"two owners", -1, {13, 16}, {Box("Zembrin订单编号: T3" + owners)}},
        {"an owner and an empty owner", -1, {13, 17}, {Box("Zembrin订单编号: T4" + owners)}},
        {"owners differing in case are one", -1, {13, 18}, {}},
        {"a cancelled order may go again", 2, {13}, {}},
    };
    // Ids count up with the cases, and the expected messages name them: the third case is T3.
    // Inserting or moving a case changes those numbers.
    int id = 0;
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        AddOrder(++id, c.bWmsPost < 0 ? "" : "bWmsPost=" + text::IntToStr(c.bWmsPost));
        int rec = 0;
        for (int goodsId : c.goods) AddLine(id, ++rec, goodsId, 0);
        h.App().boxes.clear();
        // Both counts are taken after the order and its lines are in place, so that only the work
        // of SubmitTrade is measured.
        std::size_t sent = sf.Count();
        std::size_t statements = h.Db().Statements().size();
        bool submitted = c.boxes.empty();
        EXPECT_EQ(h->SubmitTrade(id), submitted);
        std::size_t read = h.Db().Statements().size() - statements;
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_EQ(sf.Count(), sent + (submitted ? 1 : 0));
        // A refused order keeps the mark it came with, while an accepted one ends at 1 whether it
        // started from null or from 2.
        std::string before = c.bWmsPost < 0 ? "null" : text::IntToStr(c.bWmsPost);
        EXPECT_EQ(Flag(id), submitted ? "1" : before);
        // An order already submitted is refused on its row alone.
        if (c.bWmsPost == 1) {
            EXPECT_EQ(read, 1u);
        }
    }
}

// Id 99 has no row. Both calls return false without a box, so the return value is the only sign.
TEST_F(SfTrade, UnknownOrderEndsSilently) {
    EXPECT_FALSE(h->SubmitTrade(99));
    EXPECT_FALSE(h->CancelTrade(99));
    EXPECT_TRUE(h.App().boxes.empty());
    EXPECT_EQ(sf.Count(), 0u);
}

TEST_F(SfTrade, CargoOwnerIsReadAtSubmitButTakenFromInitAtCancel) {
    AddOrder(1);
    // The setting changes after the fixture's initialisation and Init is not run again. Submit
    // therefore sends OWNER2, and the cancel that follows still sends kCargoOwner.
    h.SetCfg("WMSSFCUSTID", "OWNER2");
    ASSERT_TRUE(h->SubmitTrade(1));
    EXPECT_EQ(fake::ChildText(sf.Last().Header(), "CUSTOMERID"), "OWNER2");
    ASSERT_TRUE(h->CancelTrade(1));
    EXPECT_EQ(fake::ChildText(sf.Last().Header(), "CUSTOMERID"), kCargoOwner);
    // With the setting gone the submit is not refused: CUSTOMERID stays the first field and is
    // sent empty.
    h.Exec("delete from G_Cfg_Sys where CfgKey='WMSSFCUSTID'");
    AddOrder(2);
    ASSERT_TRUE(h->SubmitTrade(2));
    EXPECT_EQ(sf.Last().HeaderFields().front(), (std::pair<std::string, std::string>{"CUSTOMERID", ""}));
}

TEST_F(SfTrade, CancelMarksTheOrderAndSaysSo) {
    AddOrder(1, "bWmsPost=1");
    EXPECT_TRUE(h->CancelTrade(1));
    EXPECT_EQ(Flag(1), "2");
    // Unlike an accepted submit, which shows nothing, an accepted cancel reports itself with the
    // order number.
    EXPECT_EQ(h.BoxTexts(), Boxes{Box("销售单T1取消成功")});
    fake::SfRequest r = sf.Last();
    EXPECT_EQ(r.method, "processCancel");
    EXPECT_EQ(r.messageId, "106C");
    EXPECT_EQ(r.stdNo, "CANCEL");
    EXPECT_STREQ(r.Root().name(), "cancelData");
    EXPECT_EQ(r.HeaderFields(),
              (fake::Fields{{"ORDERNO", "T1"}, {"WAREHOUSEID", "3"}, {"CUSTOMERID", kCargoOwner}}));
}

TEST_F(SfTrade, CancelOfANeverSubmittedOrderWithoutNumberIsSent) {
    // The order has neither a mark nor a number. CancelTrade does not ask for a mark of 1, and the
    // empty number drops ORDERNO from the document instead of sending it empty.
    AddOrder(1, "TradeNo=''");
    EXPECT_TRUE(h->CancelTrade(1));
    EXPECT_EQ(sf.Last().HeaderFields(), (fake::Fields{{"WAREHOUSEID", "3"}, {"CUSTOMERID", kCargoOwner}}));
    EXPECT_EQ(Flag(1), "2");
}

TEST_F(SfTrade, RefusedCancelLeavesTheOrder) {
    const fake::Answer refusals[] = {
        fake::SfRefusal("C9", "已发货"),
        // The words of acceptance inside a comment are not the service's answer.
        fake::SfXml("<!-- <returnFlag>1</returnFlag> --><returnFlag>0</returnFlag><returnCode>C9</returnCode>"
                    "<returnDesc>已发货</returnDesc>"),
    };
    AddOrder(1, "bWmsPost=1");
    for (const fake::Answer& refusal : refusals) {
        SCOPED_TRACE(refusal.body);
        h.App().boxes.clear();
        sf.Push(refusal);
        EXPECT_FALSE(h->CancelTrade(1));
        EXPECT_EQ(h.BoxTexts(), Boxes{Box("销售单取消失败, 错误码: C9 错误描述: 已发货")});
        // The mark stays 1, which also lets the next refusal run against the same order.
        EXPECT_EQ(Flag(1), "1");
        EXPECT_TRUE(Writes().empty());
    }
}

TEST_F(SfTrade, DatabaseErrorsReachTheClientUnsent) {
    // The first text makes the read of the order fail, the second the read of its lines. Both come
    // before the request, so nothing may reach the service.
    const std::vector<std::string> failing = {"from G_Trade_TradeList a", "from G_Trade_GoodsList"};
    int id = 0;
    for (const std::string& statement : failing) {
        SCOPED_TRACE(statement);
        AddOrder(++id);
        AddSku(11, 1, "A");
        AddLine(id, 1, 11, 1);
        h.Db().FailOn = statement;
        EXPECT_THROW(h->SubmitTrade(id), data::EDatabaseError);
        // The failure is switched off before the statements that follow, so that they can run.
        h.Db().FailOn.clear();
        EXPECT_EQ(sf.Count(), 0u);
        // The exception passes through SubmitTrade, and the queries it had open must be closed on
        // the way.
        EXPECT_EQ(h.Db().OpenHandles(), 0);
        // The next round adds the SKU of goods 11 and spec 1 again, so the table is emptied first.
        h.Exec("delete from G_Wms_SF_Bas_SKU");
    }
    h.Db().FailOn = "TradeNo, WareHouseID";
    EXPECT_THROW(h->CancelTrade(1), data::EDatabaseError);
    h.Db().FailOn.clear();
    EXPECT_EQ(sf.Count(), 0u);
}

TEST_F(SfTrade, FailedMarkingAfterAcceptanceReachesTheClient) {
    AddOrder(1);
    // Only the marking fails here; the reads and the request before it go through.
    h.Db().FailOn = "Update G_Trade_TradeList";
    EXPECT_THROW(h->SubmitTrade(1), data::EDatabaseError);
    h.Db().FailOn.clear();
    // The service has accepted the order while its mark is still null. The exception is what tells
    // the caller that the two differ.
    EXPECT_EQ(sf.Count(), 1u);
    EXPECT_EQ(Flag(1), "null");
}

}  // namespace
}  // namespace sftest
