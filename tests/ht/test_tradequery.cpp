// The sales orders' states the service pushed, through the real plug-in: the carrier and waybill of shipped
// orders written back, the delivery with its host command, and the tracking that does nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ht/ht_query_fixture.h"

namespace {

using httest::Box;
using httest::HtStates;
using Texts = std::vector<std::string>;

// Feeds pushed shipping states to the batch query, to the delivery and to the tracking call, then
// looks at what changed in the orders. SetUpOrders gives a case six equal orders and the pushed
// rows built by Shipped, and Shipment reads back an order's carrier and waybill. The batch writes
// these two and sends no host command; the delivery does the reverse, leaving the order as it is
// and asking the client.
class HtTradeQuery : public HtStates {
protected:
    // Orders 1 to 6, carrier 5 and waybill "OLD" each; carrier 6 is HT's "YTO".
    void SetUpOrders(const std::string& pushed) {
        // The pushed rows go last, since the delete in front would remove them. The order written
        // 'T''3' is stored as T'3 and tests the quoting of numbers.
        NextCase(
            "delete from G_Trade_TradeList; delete from G_Wms_HT_SalesOrder;"
            "delete from G_Wms_HT_LogisticInfo where LogisticID=6;"
            "insert into G_Wms_HT_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(6, 'YTO');"
            "insert into G_Trade_TradeList(TradeID, TradeNo, LogisticID, PostID) values"
            " (1, 'T1', 5, 'OLD'), (2, 'T2', 5, 'OLD'), (3, 'T''3', 5, 'OLD'), (4, 'T4', 5, 'OLD'),"
            " (5, 'T5', 5, 'OLD'), (6, 'T6', 5, 'OLD');" +
            pushed);
    }
    std::string Shipment(int id) {
        // Gives one text such as "6/YT001", so a single comparison covers both columns.
        return h.Scalar("select LogisticID || '/' || PostID from G_Trade_TradeList where TradeID=" +
                        std::to_string(id));
    }
    static std::string Shipped(const std::string& code, const std::string& state, const std::string& carrier,
                               const char* waybill) {
        // A null pointer becomes SQL NULL and an empty string stays an empty text. The delivery
        // tells them apart: NULL counts as no pushed row, the empty text as shipped.
        return "insert into G_Wms_HT_SalesOrder(orderCode, orderStatus, logisticsProviderCode, "
               "shippingOrderNo) "
               "values(" +
               Quoted(code) + ", " + Quoted(state) + ", " + Quoted(carrier) + ", " +
               (waybill ? Quoted(waybill) : std::string("NULL")) + ");";
    }
};

TEST_F(HtTradeQuery, TheBatchWritesCarrierAndWaybillOfShippedOrders) {
    // T5 gets no row at all. T6 has one in lower case, which does not count as shipped: the order
    // stays unchanged, but it is not reported either.
    SetUpOrders(Shipped("T1", "DELIVERED", "YTO", "YT001") + Shipped("T2", "DELIVERED", "ZTO", "ZT002") +
                Shipped("T'3", "DELIVERED", "YTO", "") + Shipped("T4", "DELIVERED", "ZTO", "") +
                Shipped("T6", "delivered", "YTO", "YT006"));
    h->QueryTradeStatus("1,2,3,4,5,6,99");
    EXPECT_EQ(Shipment(1), "6/YT001");
    // An unmapped carrier keeps the order's carrier; an empty waybill keeps the stored one.
    EXPECT_EQ(Shipment(2), "5/ZT002");
    // Carrier and waybill are decided separately: here the mapped carrier replaces 5 by 6 while
    // the empty waybill leaves "OLD". For order 4 neither is usable, so nothing changes.
    EXPECT_EQ(Shipment(3), "6/OLD");
    EXPECT_EQ(Shipment(4), "5/OLD");
    EXPECT_EQ(Shipment(5), "5/OLD");
    EXPECT_EQ(Shipment(6), "5/OLD");
    // Only the order without any pushed row is told of; an id without order is skipped.
    EXPECT_EQ(h.BoxTexts(), Texts{Box("订单号:T5暂无WMS发货状态记录,需要百世WMS系统推送数据")});
    EXPECT_TRUE(HostCommandTexts().empty());
}

// The batch reads its orders with their pushed states in one statement and each carrier code once; what
// is left for each order is its write.
TEST_F(HtTradeQuery, TheBatchRunsOneReadAndAWriteForEachShippedOrder) {
    SetUpOrders(Shipped("T1", "DELIVERED", "YTO", "YT001") + Shipped("T2", "DELIVERED", "ZTO", "ZT002") +
                Shipped("T'3", "DELIVERED", "YTO", "YT003") + Shipped("T4", "DELIVERED", "YTO", "YT004") +
                Shipped("T6", "ACCEPT", "YTO", "YT006"));
    // Taken after the setup, so that its statements stay out of the count.
    const size_t before = h.Db().Statements().size();
    h->QueryTradeStatus("1,2,3,4,5,6");
    std::vector<std::string> ran(h.Db().Statements().begin() + before, h.Db().Statements().end());
    ASSERT_EQ(ran.size(), 7u);  // the orders, the carriers YTO and ZTO, the four shipped orders' writes
    // YTO is needed by three shipped orders and ZTO by one, which makes two lookups, not four.
    // With one read and four writes that gives the seven statements; a lookup inside the loop over
    // the orders would break both counts.
    EXPECT_EQ(std::count_if(ran.begin(), ran.end(),
                            [](const std::string& sql) {
                                return sql.find("G_Wms_HT_LogisticInfo") != std::string::npos;
                            }),
              2);
    EXPECT_EQ(Shipment(1), "6/YT001");
    EXPECT_EQ(Shipment(2), "5/ZT002");
    EXPECT_EQ(Shipment(3), "6/YT003");
    EXPECT_EQ(Shipment(4), "6/YT004");
    EXPECT_EQ(Shipment(5), "5/OLD");
    EXPECT_EQ(Shipment(6), "5/OLD");
    EXPECT_EQ(h.BoxTexts(), Texts{Box("订单号:T5暂无WMS发货状态记录,需要百世WMS系统推送数据")});
}

// A valid list is made of digits with single commas between them, such as 1,2,3. A blank, a sign,
// an empty entry or other text makes the query drop the whole list, even where it begins with the
// valid id 1.
TEST_F(HtTradeQuery, TheBatchTakesOnlyAListOfIds) {
    SetUpOrders(Shipped("T1", "DELIVERED", "YTO", "YT001"));
    for (const char* list :
         {"", "1,", ",1", "1,,2", "1 ,2", "1) or (1=1", "-1", "1;delete from G_Trade_TradeList"}) {
        SCOPED_TRACE(list);
        h->QueryTradeStatus(list);
        // The list must be refused before a statement names the order table, not merely fail in
        // the database.
        EXPECT_EQ(StatementsWith("G_Trade_TradeList"), 0);
    }
    // One look after the loop is enough, as the orders were set up once and a change by an earlier
    // list would still be there.
    EXPECT_EQ(Shipment(1), "5/OLD");
}

TEST_F(HtTradeQuery, DeliveryBooksAShippedOrderThroughTheClient) {
    const std::string command = std::string("Fun(WMSTradeOutCancel,3,") + kSession + ")";
    // Delivery needs the exact state DELIVERED and a waybill that is not NULL. A state that is not
    // yet shipped returns false without a box, while a missing order or row is explained. The
    // client's reply "1" means success, and another reply is shown as it stands.
    struct Case {
        const char* name;
        std::string pushed;
        int id;
        const char* reply;
        bool result;
        Texts boxes;
        Texts commands;
    } cases[] = {
        {"missing order", "", 99, "1", false, {Box("订单号:99不存在, 发货失败")}, {}},
        {"no pushed row",
         "",
         3,
         "1",
         false,
         {Box("订单号:T'3暂无WMS发货状态记录,需百世WMS系统推送数据, 发货失败")},
         {}},
        {"pushed without waybill",
         Shipped("T'3", "DELIVERED", "YTO", nullptr),
         3,
         "1",
         false,
         {Box("订单号:T'3暂无WMS发货状态记录,需百世WMS系统推送数据, 发货失败")},
         {}},
        {"not yet shipped", Shipped("T'3", "WMS_PICK", "YTO", "Y3"), 3, "1", false, {}, {}},
        {"state in lower case", Shipped("T'3", "delivered", "YTO", "Y3"), 3, "1", false, {}, {}},
        {"shipped", Shipped("T'3", "DELIVERED", "YTO", "Y3"), 3, "1", true, {}, {command}},
        {"shipped with an empty waybill",
         Shipped("T'3", "DELIVERED", "YTO", ""),
         3,
         "1",
         true,
         {},
         {command}},
        {"the client refuses",
         Shipped("T'3", "DELIVERED", "YTO", "Y3"),
         3,
         "订单已发货",
         false,
         {Box("订单已发货")},
         {command}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpOrders(c.pushed);
        // Set for the refused rows too, so a command sent by mistake would show in the command
        // list rather than be hidden by a failing reply.
        h.Db().HostCommands().SetReply("WMSTradeOutCancel", c.reply);
        EXPECT_EQ(h->DeliverTrade(c.id), c.result);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_EQ(HostCommandTexts(), c.commands);
        // Delivery writes nothing itself.
        EXPECT_EQ(Shipment(3), "5/OLD");
    }
}

TEST_F(HtTradeQuery, TrackingDoesNothing) {
    // A shipped order with a mapped carrier, for which the batch would write, so an action by the
    // tracking could be seen.
    SetUpOrders(Shipped("T1", "DELIVERED", "YTO", "YT001"));
    h->TrackTradeStatus(1);
    // An unchanged count means that not even a read was run.
    EXPECT_EQ(h.Db().Statements().size(), statements);
    EXPECT_TRUE(h.App().boxes.empty());
    EXPECT_TRUE(HostCommandTexts().empty());
}

}  // namespace
