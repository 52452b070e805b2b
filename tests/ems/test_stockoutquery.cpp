// The pushed EMS stock-out states through the real plug-in: a bill's confirmations, a sales stock-out's order
// steps and packages, and each state query (the order history too) showing only its own bill.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ems/ems_query_fixture.h"

namespace {

using emstest::EmsStates;
using emstest::TShown;
using support::Rows;

// Puts pushed stock-out and order rows into the EMS tables, runs a state query by bill id and
// checks the window it would have shown. Each window adds an entry to shown_, holding its caption,
// status rows, packages and goods rows, so several queries in a row can be compared by index.
// NextCase separates the cases of one test, and the counts after it start from zero again.
class EmsStockOutQuery : public EmsStates {};

TEST_F(EmsStockOutQuery, StockOutStatusOfAPurchaseReturn) {
    // Two confirmations share one set of goods rows keyed by order_id, so the window has two
    // status rows and a single goods row.
    h.Exec(
        "insert into G_Wms_EMS_StockOutConfirm(order_id, consign_time, remark) values"
        " ('CK001', '2026-12-15 10:00:00', '第一车'), ('CK001', '2026-12-15 11:00:00', NULL);"
        "insert into G_Wms_EMS_StockOutConfirm_Detail(order_id, sku_code, count, junk_count) values"
        " ('CK001', 'SKU11', 3, 1)");
    h->QueryStockOutStatus(1);
    ASSERT_EQ(shown_.size(), 1u);
    const TShown& s = shown_[0];
    EXPECT_EQ(s.dialog.caption, "采购退货查询");
    // Both rows carry the same state word, the earlier time comes first, and the NULL remark of
    // the second is shown as empty text.
    EXPECT_EQ(s.status, (Rows{{"CK001", "已出库", "2026-12-15 10:00:00", "第一车"},
                              {"CK001", "已出库", "2026-12-15 11:00:00", ""}}));
    EXPECT_FALSE(s.packagePage);
    EXPECT_EQ(s.page, 0);
    EXPECT_EQ(s.dialog.rows, (Rows{{"SKU11", "茶杯", "3", "1"}}));

    // Any other kind reads the same tables under its own caption; the bill number goes in quoted.
    NextCase();
    // The doubled quote stores the number CK'002. Put unescaped into a statement, that number
    // would end its literal early, so finding the row proves the escaping.
    h.Exec(
        "update G_Stock_StockOut set BillID='CK''002' where StockOutID=2;"
        "insert into G_Wms_EMS_StockOutConfirm(order_id, consign_time) values ('CK''002', '2026-12-16');");
    h->QueryStockOutStatus(2);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].dialog.caption, "其它出库查询");
    EXPECT_EQ(shown_[0].status, (Rows{{"CK'002", "已出库", "2026-12-16", ""}}));
    // A confirmation without goods rows still opens the window, with an empty goods list.
    EXPECT_TRUE(shown_[0].dialog.rows.empty());

    NextCase();
    // With its last confirmation gone the bill has nothing to show: a message box appears and no
    // window opens.
    h.Exec("delete from G_Wms_EMS_StockOutConfirm where order_id='CK''002'");
    h->QueryStockOutStatus(2);
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(h.BoxTexts(),
              (std::vector<std::string>{"[提示] WMS系统没有推送给Zembrin出库单状态信息记录,请确认!"}));
}

TEST_F(EmsStockOutQuery, StockOutStatusOfASalesStockOutGoesThroughItsOrder) {
    // OperationID=1 leads from stock-out 3 to order 1, whose number T1001 keys the steps, packages
    // and goods. The T9 row belongs to another order and must stay out.
    h.Exec(
        "update G_Stock_StockOut set OperationID=1 where StockOutID=3;"
        "insert into G_Wms_EMS_OrderConfirm(order_id, status, operate_time, remark) values"
        " ('T1001', 'CANCEL', '2026-12-15 12:00:00', '客户取消'), ('T1001', 'SHIP', '2026-12-15 09:00:00', "
        "''),"
        " ('T1001', 'LOST', '2026-12-15 13:00:00', NULL), ('T9', 'SHIP', '2026-12-15 09:00:00', '');"
        "insert into G_Wms_EMS_OrderConfirm_Package(order_id, mailno, length, width, height, weight, remark) "
        "values"
        " ('T1001', 'EMS123', 30, 20, 10, 1.5, '一箱');"
        "insert into G_Wms_EMS_OrderConfirm_Detail(order_id, sku_code, count) values ('T1001', 'SKU12', 1)");
    h->QueryStockOutStatus(3);
    ASSERT_EQ(shown_.size(), 1u);
    const TShown& s = shown_[0];
    EXPECT_EQ(s.dialog.caption, "销售出库查询");
    // Steps inserted as 12:00, 09:00, 13:00 come out sorted by time, and LOST, a status without a
    // text of its own, reads 未知.
    EXPECT_EQ(s.status, (Rows{{"T1001", "已发货", "2026-12-15 09:00:00", ""},
                              {"T1001", "已取消发货", "2026-12-15 12:00:00", "客户取消"},
                              {"T1001", "未知", "2026-12-15 13:00:00", ""}}));
    EXPECT_TRUE(s.packagePage);
    EXPECT_EQ(s.page, 0);
    EXPECT_EQ(s.packages, (Rows{{"EMS123", "30", "20", "10", "1.5", "一箱"}}));
    // The goods row was inserted without a junk_count and is shown with 0.
    EXPECT_EQ(s.dialog.rows, (Rows{{"SKU12", "茶壶", "1", "0"}}));
}

TEST_F(EmsStockOutQuery, EachQueryShowsOnlyItsOwnBill) {
    h.Exec(
        "update G_Stock_StockOut set OperationID=1 where StockOutID=3;"
        "insert into G_Trade_TradeList(TradeID, TradeNo) values (2, 'T2');"
        "insert into G_Wms_EMS_StockOutConfirm(order_id, consign_time) values ('CK001', '2026-12-15');"
        "insert into G_Wms_EMS_StockOutConfirm_Detail(order_id, sku_code, count, junk_count) values"
        " ('CK001', 'SKU11', 3, 1);"
        "insert into G_Wms_EMS_OrderConfirm(order_id, status, operate_time) values"
        " ('T1001', 'SHIP', '2026-12-15 09:00:00'), ('T1001', 'PICK', '2026-12-15 08:00:00'),"
        " ('T2', 'PRINT', '2026-12-15 07:00:00');"
        "insert into G_Wms_EMS_OrderConfirm_Package(order_id, mailno) values ('T1001', 'EMS1')");
    h->QueryStockOutStatus(1);
    h->QueryStockOutStatus(3);
    h->TrackTradeStatus(1);
    h->TrackTradeStatus(2);
    ASSERT_EQ(shown_.size(), 4u);
    EXPECT_EQ(shown_[1].dialog.caption, "销售出库查询");
    EXPECT_EQ(shown_[1].status.size(), 2u);
    // Sizes and weight that were not pushed are shown as empty text, not as 0.
    EXPECT_EQ(shown_[1].packages, (Rows{{"EMS1", "", "", "", "", ""}}));
    EXPECT_TRUE(shown_[1].dialog.rows.empty()) << "the goods of the bill before";
    // Index 3 is the history of order 2. It has one step while order 1, shown just before, has
    // two, so rows left over would show up here.
    EXPECT_EQ(shown_[3].dialog.rows, (Rows{{"2026-12-15 07:00:00", "已打单", ""}}));
}

}  // namespace
