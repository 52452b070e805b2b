// The pushed EMS states through the real plug-in: stock-in and stock-out status and audit checks, the order
// states taken into the orders, the delivery check and the order history.

#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "tests/ems/ems_fixture.h"
#include "tests/support/shown_dialog.h"

namespace {

using support::Rows;

// Seeds the tables the warehouse pushes into, calls the plug-in and compares the dialogs, message
// boxes, client commands and order rows that follow. A hook stands in for the user: it copies a
// modal form into a TShown and closes it, leaving the default values where the form lacks a
// widget. Dialogs pile up in shown_, boxes and commands in the harness, so a test that counts
// again after an earlier call has to run NextCase first. The checks that may ask the client share
// RunChecks, which compares the result, the boxes and the full command text.
struct TShown {
    support::ShownDialog dialog;
    Rows status, packages;
    bool packagePage = false;
    int page = -1;
};

// shown_ gains one entry per modal form, so its size after a call tells how many dialogs that call
// opened, and an empty list proves that none came up.
class EmsStates : public emstest::EmsClient {
protected:
    void SetUp() override {
        EmsClient::SetUp();
        // The text holds brackets and a comma on purpose: they are also the marks that delimit the
        // arguments of a client command, so RunChecks can see whether they are escaped.
        h.Session().SessionText = "S(1),a";
        h.App().onModal = [this](forms::TForm& form) {
            TShown shown;
            shown.dialog = support::ReadDialog(form);
            // findChild gives null when the form has no such list. An empty status therefore means
            // either no list or a list without rows.
            if (auto* list = form.findChild<QTreeWidget*>("lvStatus"))
                shown.status = support::TreeRows(*list);
            if (auto* list = form.findChild<QTreeWidget*>("lvPackage"))
                shown.packages = support::TreeRows(*list);
            if (auto* pages = form.findChild<QTabWidget*>("pgcIndex")) {
                // Index 1 is the package page. The tab is hidden rather than removed for bills
                // without packages, so its visibility has to be read apart from the current page.
                shown.packagePage = pages->isTabVisible(1);
                shown.page = pages->currentIndex();
            }
            shown_.push_back(shown);
            // The result ends the modal call, so the query under test returns to the test instead
            // of waiting for input.
            return forms::mrClose;
        };
    }
    // Forgets what earlier calls left behind but keeps the database as it is, so changes made by
    // one step still hold for the next.
    void NextCase() {
        h.App().boxes.clear();
        shown_.clear();
        h.Db().HostCommands().Clear();
    }
    std::vector<std::string> Commands() {
        std::vector<std::string> texts;
        for (const auto& c : h.Db().HostCommands().Commands()) texts.push_back(c.Text);
        return texts;
    }
    // Gives carrier and waybill as one text such as "6/OLD". The coalesce calls matter because
    // joining a NULL with || makes the whole result NULL, which would hide the half that is set.
    std::string Shipment(int tradeId) {
        return h.Scalar(
            "select coalesce(LogisticID, 'null') || '/' || coalesce(PostID, 'null') from "
            "G_Trade_TradeList where TradeID=" +
            std::to_string(tradeId));
    }
    // One run of a check that may ask the client: its reply, what the user saw, and whether the client was
    // asked to run its command for the bill.
    struct TCheckCase {
        const char* name;
        int id;
        const char* reply;
        bool result;
        std::vector<std::string> boxes;
        // False means that no command at all may go out, not merely that the reply is ignored.
        bool asked;
    };
    // The check is a pointer to a member taking an id and returning bool, so both audits and the
    // delivery check run through the same loop.
    void RunChecks(const std::string& command, bool (IDodUvef::*check)(std::int32_t),
                   const std::vector<TCheckCase>& cases) {
        for (const TCheckCase& c : cases) {
            SCOPED_TRACE(c.name);
            NextCase();
            // The reply is set even for cases that must not ask, so a check that asks too early
            // still gets an answer and is caught by the command list below.
            h.Db().HostCommands().SetReply(command, c.reply);
            EXPECT_EQ((h.Plugin().*check)(c.id), c.result);
            EXPECT_EQ(h.BoxTexts(), c.boxes);
            // The session text "S(1),a" goes escaped.
            const std::string asked =
                "Fun(" + command + "," + std::to_string(c.id) + ",S[_ZKH_]1[_YKH_][_DH_]a)";
            // For WMSEMSStockInCancel and bill 2 the expected text is
            // Fun(WMSEMSStockInCancel,2,S[_ZKH_]1[_YKH_][_DH_]a), so two plain commas remain to
            // part the three arguments. Comparing the whole list also catches a command sent
            // twice.
            EXPECT_EQ(Commands(), c.asked ? std::vector<std::string>{asked} : std::vector<std::string>{});
        }
    }
    std::vector<TShown> shown_;
};

// Bills 1 to 4 are of four kinds and have a confirmation, bill 5 has none, and 99 is no bill. Only
// RK001 gets detail lines, so the other three also cover an empty goods list.
TEST_F(EmsStates, StockInStatusShowsTheConfirmation) {
    h.Exec(
        "insert into G_Stock_StockIN(StockINID, BillID, theCause) values(5, 'RK005', '采购入库');"
        "insert into G_Wms_EMS_StockInConfirm(asn_id) values('RK001'), ('RK002'), ('RK003'), ('RK004');"
        "insert into G_Wms_EMS_StockInConfirm_Detail(asn_id, sku_code, count, junk_count) values"
        " ('RK001', 'SKU11', 5, 0), ('RK001', 'X9', 1, 1)");
    h->QueryStockInStatus(1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].dialog.caption, "采购入库查询");
    EXPECT_EQ(support::Values(shown_[0].dialog), (std::vector<std::string>{"RK001", "已收货"}));
    // X9 has no goods name to show, yet its line stays in the list with an empty name, so the
    // counts the warehouse reported are not lost.
    EXPECT_EQ(shown_[0].dialog.rows, (Rows{{"SKU11", "茶杯", "5", "0"}, {"X9", "", "1", "1"}}));

    struct Case {
        int id;
        const char* caption;
    } cases[] = {{2, "退货入库查询"}, {3, "调拨入库查询"}, {4, "其它入库查询"}};
    for (const Case& c : cases) {
        NextCase();
        h->QueryStockInStatus(c.id);
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0].dialog.caption, c.caption);
        EXPECT_TRUE(shown_[0].dialog.rows.empty()) << "a confirmation without lines";
    }
    NextCase();
    // A bill without a confirmation is answered with a message, while the unknown id 99 further
    // down ends without dialog or message.
    h->QueryStockInStatus(5);
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(h.BoxTexts(),
              (std::vector<std::string>{"[提示] WMS系统没有推送给Zembrin入库单收货确认记录,请确认!"}));
    NextCase();
    h->QueryStockInStatus(99);
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(h.App().boxes.empty());
}

// Two confirmations for CK001 must give two status rows, and the NULL remark must read as empty
// text. The consign time is shown as stored, which is why a bare date stays a bare date in the
// second part.
TEST_F(EmsStates, StockOutStatusOfAPurchaseReturn) {
    h.Exec(
        "insert into G_Wms_EMS_StockOutConfirm(order_id, consign_time, remark) values"
        " ('CK001', '2026-12-15 10:00:00', '第一车'), ('CK001', '2026-12-15 11:00:00', NULL);"
        "insert into G_Wms_EMS_StockOutConfirm_Detail(order_id, sku_code, count, junk_count) values"
        " ('CK001', 'SKU11', 3, 1)");
    h->QueryStockOutStatus(1);
    ASSERT_EQ(shown_.size(), 1u);
    const TShown& s = shown_[0];
    EXPECT_EQ(s.dialog.caption, "采购退货查询");
    EXPECT_EQ(s.status, (Rows{{"CK001", "已出库", "2026-12-15 10:00:00", "第一车"},
                              {"CK001", "已出库", "2026-12-15 11:00:00", ""}}));
    // Bills other than sales stock-outs have no packages, so that page is hidden and the dialog
    // opens on the first one.
    EXPECT_FALSE(s.packagePage);
    EXPECT_EQ(s.page, 0);
    EXPECT_EQ(s.dialog.rows, (Rows{{"SKU11", "茶杯", "3", "1"}}));

    // Any other kind reads the same tables under its own caption; the bill number goes in quoted.
    NextCase();
    // The doubled quote in the SQL stores the number CK'002. Put into a statement unescaped, it
    // would end the text literal early and break the query.
    h.Exec(
        "update G_Stock_StockOut set BillID='CK''002' where StockOutID=2;"
        "insert into G_Wms_EMS_StockOutConfirm(order_id, consign_time) values ('CK''002', '2026-12-16');");
    h->QueryStockOutStatus(2);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].dialog.caption, "其它出库查询");
    EXPECT_EQ(shown_[0].status, (Rows{{"CK'002", "已出库", "2026-12-16", ""}}));
    EXPECT_TRUE(shown_[0].dialog.rows.empty());

    NextCase();
    // With its confirmation gone, the bill that opened a dialog a moment ago now leads to the
    // message.
    h.Exec("delete from G_Wms_EMS_StockOutConfirm where order_id='CK''002'");
    h->QueryStockOutStatus(2);
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(h.BoxTexts(),
              (std::vector<std::string>{"[提示] WMS系统没有推送给Zembrin出库单状态信息记录,请确认!"}));
}

// The operation id ties bill 3 to order 1, so rows are found under the order number T1001 and not
// under the bill's own number. The T9 row belongs to another order and must stay out.
TEST_F(EmsStates, StockOutStatusOfASalesStockOutGoesThroughItsOrder) {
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
    // The rows were inserted as 12:00, 09:00 and 13:00 but come back by time. LOST is a status
    // without a caption of its own and reads as unknown instead of being dropped.
    EXPECT_EQ(s.status, (Rows{{"T1001", "已发货", "2026-12-15 09:00:00", ""},
                              {"T1001", "已取消发货", "2026-12-15 12:00:00", "客户取消"},
                              {"T1001", "未知", "2026-12-15 13:00:00", ""}}));
    EXPECT_TRUE(s.packagePage);
    EXPECT_EQ(s.page, 0);
    EXPECT_EQ(s.packages, (Rows{{"EMS123", "30", "20", "10", "1.5", "一箱"}}));
    // The detail row was inserted without a junk count, and the dialog shows 0 for it.
    EXPECT_EQ(s.dialog.rows, (Rows{{"SKU12", "茶壶", "1", "0"}}));
}

// The calls follow each other without NextCase, because the test is about data carried over from
// one dialog to the next. shown_ therefore holds the four dialogs in call order.
TEST_F(EmsStates, EachQueryShowsOnlyItsOwnBill) {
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
    // T1001 has two pushed steps and T2 has one, so a size of 3 would mean that the order filter
    // was lost.
    EXPECT_EQ(shown_[1].status.size(), 2u);
    EXPECT_EQ(shown_[1].packages, (Rows{{"EMS1", "", "", "", "", ""}}));
    // Order T1001 has no detail rows here, while the dialog before it listed SKU11. A goods list
    // that was not reset would still show that line.
    EXPECT_TRUE(shown_[1].dialog.rows.empty()) << "the goods of the bill before";
    EXPECT_EQ(shown_[3].dialog.rows, (Rows{{"2026-12-15 07:00:00", "已打单", ""}}));
}

// A stock-in bill is received, a stock-out bill delivered, once the warehouse pushed its confirmation and
// the client ran its command for the bill; the second argument is the bill's id, not its number.
TEST_F(EmsStates, AuditsAskTheClientOnceTheWarehouseConfirmed) {
    h.Exec(
        "insert into G_Wms_EMS_StockInConfirm(asn_id) values('RK002');"
        "insert into G_Wms_EMS_StockOutConfirm(order_id) values('CK002')");
    // Both audits follow one pattern and differ in command, method and texts. Bill 2 of either
    // table has a confirmation and bill 1 has none.
    const struct {
        const char* command;
        bool (IDodUvef::*check)(std::int32_t);
        int passing;          // a stock-take, a sales stock-out: passes at once
        const char* missing;  // bill 1 has no confirmation
        const char* refusal;
    } kinds[] = {
        {"WMSEMSStockInCancel", &IDodUvef::CheckStockInAudit, 4,
         "[提示] 入库单号: RK001暂无WMS入库单收货确认回传记录,需WMS系统推送数据",
         "[提示] WMS系统该入库单可能还不是已收货状态,不能审核!"},
        {"WMSEMSStockOutCancel", &IDodUvef::CheckStockOutAudit, 3,
         "[提示] 出库单号: CK001暂无WMS出库单出库确认回传记录,需WMS系统推送数据",
         "[提示] WMS系统中出库单可能还未出库,不能审核"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.command);
        // The reply "1" means agreement, and any other text used here comes back as a refusal
        // shown to the user. Without a confirmation two boxes appear in a fixed order, first the
        // missing record and then the refusal, and the client is not asked.
        RunChecks(k.command, k.check,
                  {
                      {"no bill", 99, "1", false, {}, false},
                      {"passes at once", k.passing, "1", true, {}, false},
                      {"confirmed, the client agrees", 2, "1", true, {}, true},
                      // The warehouse confirmed the bill: the client's refusal is the only word.
                      {"confirmed, the client refuses", 2, "单据已审核", false, {"[提示] 单据已审核"}, true},
                      {"no confirmation", 1, "1", false, {k.missing, k.refusal}, false},
                  });
    }
}

// The orders start with carrier 6 and waybill OLD, so whatever still reads 6/OLD afterwards was
// left alone. SF maps to carrier 5, while NOPE has no mapping.
TEST_F(EmsStates, TradeStatusTakesTheLatestShippedStep) {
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
    // Counting starts at the current end of the log, so statements sent before the call do not
    // enter the totals.
    const size_t before = h.Db().Statements().size();
    h->QueryTradeStatus("1,2,3,4,5,6,7,77");
    // The match is by substring, and G_Wms_EMS_OrderConfirm is also the start of
    // G_Wms_EMS_OrderConfirm_Package. The expected count of 1 thus covers both tables: a separate
    // read of the waybills would raise it to 2.
    const auto sentNaming = [&](const char* table) {
        return std::count_if(
            h.Db().Statements().begin() + before, h.Db().Statements().end(),
            [table](const std::string& sql) { return sql.find(table) != std::string::npos; });
    };
    // Each carrier code is looked up once in the batch: SF for orders 2, 4 and 7, NOPE for 3 and 5; the
    // states of all orders are read in one statement.
    EXPECT_EQ(sentNaming("G_Wms_EMS_LogisticInfo"), 2);
    EXPECT_EQ(sentNaming("G_Wms_EMS_OrderConfirm"), 1);
    // Carrier and waybill are taken over independently. T3 gets its waybill without a carrier, T4
    // its carrier without a waybill, and T5 neither.
    EXPECT_EQ(Shipment(1), "6/OLD") << "the latest step is PACKAGE";
    EXPECT_EQ(Shipment(2), "5/W'2") << "a waybill with a quote";
    EXPECT_EQ(Shipment(3), "6/W3") << "an unmapped carrier keeps the order's";
    EXPECT_EQ(Shipment(4), "5/OLD") << "an empty waybill keeps the stored one";
    EXPECT_EQ(Shipment(5), "6/OLD") << "neither: unchanged";
    // T7 has PACKAGE without a time, SHIP at 09:00 and PACKAGE at 08:00. Leaving the NULL out
    // makes SHIP the latest, so the order is updated.
    EXPECT_EQ(Shipment(7), "5/W7") << "a step without a time is not the latest";
    // T6 exists but has no pushed step and is named in a message. Id 77 matches no order and is
    // passed over without one.
    EXPECT_EQ(h.BoxTexts(),
              (std::vector<std::string>{"[提示] 订单号: T6暂无WMS订单状态回传记录,需要WMS系统推送数据"}));

    NextCase();
    // None of these lists is plain ids parted by single commas. The seven orders, T1001 and the
    // six inserted above, must survive the one that carries a delete.
    for (const char* list : {"", "1,", "1;delete from G_Trade_TradeList", "1, 2"}) h->QueryTradeStatus(list);
    EXPECT_EQ(h.Scalar("select count(*) from G_Trade_TradeList"), "7");
    EXPECT_TRUE(h.App().boxes.empty());
}

// T1001 was packed and then shipped, T3 shipped and then cancelled. Having a SHIP step somewhere
// is not enough, since a later step overrides it.
TEST_F(EmsStates, DeliverTradeNeedsTheLatestStepToBeShip) {
    h.Exec(
        "insert into G_Trade_TradeList(TradeID, TradeNo) values (2, 'T2'), (3, 'T3');"
        "insert into G_Wms_EMS_OrderConfirm(order_id, status, operate_time) values"
        " ('T1001', 'PACKAGE', '2026-12-15 09:00:00'), ('T1001', 'SHIP', '2026-12-15 10:00:00'),"
        " ('T3', 'SHIP', '2026-12-15 09:00:00'), ('T3', 'CANCEL', '2026-12-15 10:00:00')");
    // An unknown order is named by its id, as there is no number to show, and T2 by its number.
    // The order cancelled last is turned down without a box and without asking the client.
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

// The steps are inserted out of order to prove the sorting. CANCEL has its own wording here, 取消发货,
// where the stock-out dialog says 已取消发货.
TEST_F(EmsStates, TrackTradeStatusShowsTheStepsOldestFirst) {
    h.Exec(
        "insert into G_Wms_EMS_OrderConfirm(order_id, status, operate_time, remark) values"
        " ('T1001', 'CANCEL', '2026-12-15 12:00:00', '客户取消'), ('T1001', 'RECVSUCCESS', '2026-12-15 "
        "08:00:00', ''),"
        " ('T1001', 'LOST', '2026-12-15 13:00:00', NULL)");
    h->TrackTradeStatus(1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].dialog.caption, "订单状态跟踪");
    EXPECT_EQ(shown_[0].dialog.rows, (Rows{{"2026-12-15 08:00:00", "接单成功", ""},
                                           {"2026-12-15 12:00:00", "取消发货", "客户取消"},
                                           {"2026-12-15 13:00:00", "未知", ""}}));
    NextCase();
    // An unknown order and, after the delete, a known order without steps both end silently,
    // unlike the stock-in and stock-out queries, which report a missing record.
    h->TrackTradeStatus(99);
    h.Exec("delete from G_Wms_EMS_OrderConfirm");
    h->TrackTradeStatus(1);
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(h.App().boxes.empty());
}

}  // namespace
