// The pushed EMS order states through the real plug-in: the states taken into the orders, the delivery check
// and the order history.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ems/ems_query_fixture.h"

namespace {

using emstest::EmsStates;
using support::Rows;

// Pushes order steps into G_Wms_EMS_OrderConfirm and runs the plug-in's three readers of them.
// QueryTradeStatus copies carrier and waybill into the orders, DeliverTrade decides whether an
// order may be delivered, and TrackTradeStatus shows the history. The first two go by the step
// with the latest operate_time, so the rows are laid out to make that step differ from the others.
class EmsTradeQuery : public EmsStates {};

TEST_F(EmsTradeQuery, TradeStatusTakesTheLatestShippedStep) {
    // All orders start as carrier 6 with waybill OLD, so any value taken over is visible. T6 gets
    // no step, and id 77 in the call below has no order at all.
    h.Exec(
        "update G_Trade_TradeList set LogisticID=6, PostID='OLD';"
        "insert into G_Trade_TradeList(TradeID, TradeNo, LogisticID, PostID) values"
        " (2, 'T2''A', 6, 'OLD'), (3, 'T3', 6, 'OLD'), (4, 'T4', 6, 'OLD'), (5, 'T5', 6, 'OLD'), (6, 'T6', "
        "6, 'OLD'), (7, 'T7', 6, 'OLD');"
        "insert into G_Wms_EMS_OrderConfirm(order_id, status, operate_time, LogisticProviderId) values"
        " ('T1001', 'SHIP', '2026-12-15 09:00:00', 'SF'), ('T1001', 'PACKAGE', '2026-12-15 10:00:00', 'SF'),"
        " ('T2''A', 'SHIP', '2026-12-15 09:00:00', 'SF'),"
        " ('T3', 'SHIP', '2026-12-15 09:00:00', 'NOPE'),"
        " ('T4', 'SHIP', '2026-12-15 09:00:00', 'SF'),"
        " ('T5', 'SHIP', '2026-12-15 09:00:00', 'NOPE'),"
        " ('T7', 'PACKAGE', NULL, 'SF'), ('T7', 'SHIP', '2026-12-15 09:00:00', 'SF'),"
        " ('T7', 'PACKAGE', '2026-12-15 08:00:00', 'SF');"
        "insert into G_Wms_EMS_OrderConfirm_Package(order_id, mailno) values"
        " ('T1001', 'W1'), ('T2''A', 'W''2'), ('T3', 'W3'), ('T4', ''), ('T5', NULL), ('T7', 'W7')");
    // Marks where the log of statements stands, so that the seeding above is not counted.
    const size_t before = h.Db().Statements().size();
    h->QueryTradeStatus("1,2,3,4,5,6,7,77");
    // Counts by substring, so a separate statement on G_Wms_EMS_OrderConfirm_Package would count
    // for G_Wms_EMS_OrderConfirm too. The 1 expected below therefore covers steps and waybills
    // together.
    const auto sentNaming = [&](const char* table) {
        return std::count_if(
            h.Db().Statements().begin() + before, h.Db().Statements().end(),
            [table](const std::string& sql) { return sql.find(table) != std::string::npos; });
    };
    // Each carrier code is looked up once in the batch: SF for orders 2, 4 and 7, NOPE for 3 and 5; the
    // states of all orders are read in one statement.
    EXPECT_EQ(sentNaming("G_Wms_EMS_LogisticInfo"), 2);
    EXPECT_EQ(sentNaming("G_Wms_EMS_OrderConfirm"), 1);
    // Shipment gives carrier id and waybill as "id/number"; the code SF maps to carrier 5.
    EXPECT_EQ(Shipment(1), "6/OLD") << "the latest step is PACKAGE";
    EXPECT_EQ(Shipment(2), "5/W'2") << "a waybill with a quote";
    EXPECT_EQ(Shipment(3), "6/W3") << "an unmapped carrier keeps the order's";
    EXPECT_EQ(Shipment(4), "5/OLD") << "an empty waybill keeps the stored one";
    EXPECT_EQ(Shipment(5), "6/OLD") << "neither: unchanged";
    EXPECT_EQ(Shipment(7), "5/W7") << "a step without a time is not the latest";
    // One box for the order without steps. The unknown id 77 and the order whose latest step is
    // PACKAGE pass without a word.
    EXPECT_EQ(h.BoxTexts(),
              (std::vector<std::string>{"[提示] 订单号: T6暂无WMS订单状态回传记录,需要WMS系统推送数据"}));

    NextCase();
    // Malformed lists must leave all 7 orders in place and raise no box; the third would empty the
    // table if it reached the database as written.
    for (const char* list : {"", "1,", "1;delete from G_Trade_TradeList", "1, 2"}) h->QueryTradeStatus(list);
    EXPECT_EQ(h.Scalar("select count(*) from G_Trade_TradeList"), "7");
    EXPECT_TRUE(h.App().boxes.empty());
}

TEST_F(EmsTradeQuery, DeliverTradeNeedsTheLatestStepToBeShip) {
    // T1001 ends with SHIP, T3 was shipped but cancelled an hour later, and T2 has no step.
    h.Exec(
        "insert into G_Trade_TradeList(TradeID, TradeNo) values (2, 'T2'), (3, 'T3');"
        "insert into G_Wms_EMS_OrderConfirm(order_id, status, operate_time) values"
        " ('T1001', 'PACKAGE', '2026-12-15 09:00:00'), ('T1001', 'SHIP', '2026-12-15 10:00:00'),"
        " ('T3', 'SHIP', '2026-12-15 09:00:00'), ('T3', 'CANCEL', '2026-12-15 10:00:00')");
    // Each row holds a name, the order id, the client's answer, the expected result and boxes, and
    // whether the client is asked at all. The answer "1" agrees; any other text refuses and is
    // shown. The client is asked after the step check has passed, so the last three rows never get
    // that far, and the cancelled order is refused without a box.
    RunChecks("WMSEMSTradeOutCancel", &IDodUvef::DeliverTrade,
              {
                  {"shipped, the client agrees", 1, "1", true, {}, true},
                  {"shipped, the client refuses", 1, "已发货", false, {"[提示] 已发货"}, true},
                  {"no order", 99, "1", false, {"[提示] 订单号: 99不存在, 发货失败"}, false},
                  {"no pushed step",
                   2,
                   "1",
                   false,
                   {"[提示] 订单号: T2暂无WMS订单状态回传记录,需WMS系统推送数据, 发货失败"},
                   false},
                  {"cancelled last", 3, "1", false, {}, false},
              });
}

TEST_F(EmsTradeQuery, TrackTradeStatusShowsTheStepsOldestFirst) {
    h.Exec(
        "insert into G_Wms_EMS_OrderConfirm(order_id, status, operate_time, remark) values"
        " ('T1001', 'CANCEL', '2026-12-15 12:00:00', '客户取消'), ('T1001', 'RECVSUCCESS', '2026-12-15 "
        "08:00:00', ''),"
        " ('T1001', 'LOST', '2026-12-15 13:00:00', NULL)");
    h->TrackTradeStatus(1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].dialog.caption, "订单状态跟踪");
    // Sorted by time, not by insertion. CANCEL reads 取消发货 here, while the stock-out window words
    // it 已取消发货.
    EXPECT_EQ(shown_[0].dialog.rows, (Rows{{"2026-12-15 08:00:00", "接单成功", ""},
                                           {"2026-12-15 12:00:00", "取消发货", "客户取消"},
                                           {"2026-12-15 13:00:00", "未知", ""}}));
    NextCase();
    // An unknown order and an order without steps both end quietly, with neither window nor box.
    h->TrackTradeStatus(99);
    h.Exec("delete from G_Wms_EMS_OrderConfirm");
    h->TrackTradeStatus(1);
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(h.App().boxes.empty());
}

}  // namespace
