// Receipts through the real plug-in: the GetReceipts query on the wire, the stock-in status dialog and the
// receipt check of the audit with its confirmation rows and host command.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/hostile_replies.h"
#include "tests/support/raw_capture.h"
#include "tests/ttx/ttx_fixture.h"

namespace {

using support::Rows;
using ttxtest::Answer;
using ttxtest::Elements;
using ttxtest::ItemXml;
using ttxtest::TtxClient;

// Plays the service's side of the GetReceipts exchange and watches what the plug-in does with the
// reply in two places: QueryStockInStatus, which fills a dialog, and CheckStockInAudit, which
// stores confirmation rows and runs a host command. Receipt builds one RECEIPT element with fixed
// owner, warehouse and type, so a test varies just number, date and lines, and Answer makes a
// reply of it. Push queues a reply for the next call, while SetQueryAnswer ties one to a subject
// and bill number and serves repeated calls. The fixture marks the bills as submitted, since the
// status query skips unsubmitted ones.
std::string Receipt(const std::string& id, const std::string& date, const std::string& items) {
    return "<RECEIPT>" +
           Elements({{"Company", "ZMBN01"},
                     {"WareHouse", "HZ01"},
                     {"ReceiptId", id},
                     {"ReceiptType", "采购入库"},
                     {"ReceiptDate", date}}) +
           "<Items>" + items + "</Items></RECEIPT>";
}

class TtxStockInQuery : public TtxClient {
protected:
    void SetUp() override {
        TtxClient::SetUp();
        // Comes after the base set-up, which prepares the database that this update changes.
        h.Exec("update G_Stock_StockIN set bWmsPost=1");
    }
};

TEST_F(TtxStockInQuery, TheQueryTravelsInHeadersWithAnEmptyBody) {
    // The capture keeps the request as raw text, so spelling, spacing and order of the header
    // lines can be checked. It stands in for the usual service, so its URL is configured before
    // Init.
    support::RawCapture capture(Answer(""));
    h.SetCfg("TTXWMSURL", capture.Url());
    // With an empty owner code the CustomerID header must still be sent, just without a value.
    h.SetCfg("TTXWMSOwnerCode", "");
    h.Init();
    h->QueryStockInStatus(1);

    const std::string head = capture.Head();
    // Each pattern includes the line breaks on both sides and so matches a complete header line;
    // ID:RK-001 cannot be met by the tail of a longer header name. BeginTime and EndTime are
    // expected although they are empty.
    for (const char* line : {"\r\nMessage-From:ZMBN\r\n", "\r\nSubject:GetReceipts\r\n",
                             "\r\nCustomerID:\r\n", "\r\nWareHouse:HZ01\r\n", "\r\nID:RK-001\r\n",
                             "\r\nBeginTime:\r\n", "\r\nEndTime:\r\n", "\r\nContent-Length: 0\r\n"})
        EXPECT_NE(head.find(line), std::string::npos) << line << " missing in\n" << head;
    // Positions are compared, so smaller means earlier on the wire. CustomerID is empty here, so
    // the search for ID:RK-001 below cannot stop inside that header.
    EXPECT_LT(head.find("Subject:"), head.find("CustomerID:"));
    EXPECT_LT(head.find("ID:RK-001"), head.find("BeginTime:"));
    EXPECT_EQ(capture.Body(), "");
}

TEST_F(TtxStockInQuery, TheDialogShowsTheReceiptAndItsLines) {
    // The three lines carry the states 1, 0 and null. Just the 1 is shown as 可用; a missing state
    // is treated like 0.
    service.SetQueryAnswer(
        "GetReceipts", "RK-001",
        Answer(Receipt("RK-001", "2026-03-05 10:00:00",
                       ItemXml("A-11", "西湖龙井", "5", "1") + ItemXml("A-12", "安吉白茶", "2", "0") +
                           ItemXml("A-13", "茶杯", "1", nullptr))));
    h->QueryStockInStatus(1);
    EXPECT_TRUE(h.App().boxes.empty());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "采购入库查询");
    // The last value is not a field of the reply: 已收货 follows from a receipt being there at all.
    EXPECT_EQ(support::Values(dialogs[0]),
              (std::vector<std::string>{"ZMBN01", "HZ01", "RK-001", "2026-03-05 10:00:00", "已收货"}));
    EXPECT_EQ(dialogs[0].rows, (Rows{{"A-11", "西湖龙井", "5", "可用"},
                                     {"A-12", "安吉白茶", "2", "不可用"},
                                     {"A-13", "茶杯", "1", "不可用"}}));
    // at(0) throws when nothing was sent, so the test fails instead of reading past the end.
    const fake::TtxRequest request = service.Requests().at(0);
    EXPECT_EQ(request.subject, "GetReceipts");
    EXPECT_EQ(request.raw.Header("CustomerID"), "ZMBN01");
}

// The receipts stand below the answer's document element, whatever the service calls it.
TEST_F(TtxStockInQuery, TheReceiptIsReadUnderAnyRoot) {
    for (const support::TReplyBody& form :
         support::UnderOtherRoots(Receipt("RK-001", "2026-03-05", ItemXml("A-11", "西湖龙井", "5", "1")))) {
        SCOPED_TRACE(form.name);
        // Dialogs pile up across the passes, so the list is emptied for the count of one to hold.
        // The ASSERT then guards the indexing after it.
        dialogs.clear();
        service.Push(form.body);
        h->QueryStockInStatus(1);
        EXPECT_TRUE(h.App().boxes.empty());
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(support::Values(dialogs[0]),
                  (std::vector<std::string>{"ZMBN01", "HZ01", "RK-001", "2026-03-05", "已收货"}));
        EXPECT_EQ(dialogs[0].rows, (Rows{{"A-11", "西湖龙井", "5", "可用"}}));
    }
}

TEST_F(TtxStockInQuery, TwoReceiptsAndTheNotFoundForm) {
    // Fields of the later receipt win; the lines of both are shown.
    service.Push(Answer(Receipt("RK-001", "2026-03-05", ItemXml("A-11", "西湖龙井", "5", "1")) +
                        "<RECEIPT><ReceiptId>RK-001B</ReceiptId><Items>" +
                        ItemXml("A-12", "安吉白茶", "2", "1") + "</Items></RECEIPT>"));
    // Then an answer without a receipt, and a failed query.
    service.Push(Answer(""));
    // The queued replies are used in order, one for each query, so the failure pushed afterwards
    // meets the third query.
    h->QueryStockInStatus(1);
    h->QueryStockInStatus(1);
    // Pushed at the HTTP level: the exchange itself fails with status 500, as opposed to a
    // readable reply that holds no receipt.
    service.Http().Push(fake::Answer(500, ""));
    h->QueryStockInStatus(1);

    // The failed query's box is its only word: no form tells a state nobody reported.
    ASSERT_EQ(dialogs.size(), 2u);
    // The second receipt brings just a number and a line. RK-001B therefore replaces RK-001, while
    // owner, warehouse and date of the first remain: an absent field does not blank an earlier
    // value.
    EXPECT_EQ(support::Values(dialogs[0]),
              (std::vector<std::string>{"ZMBN01", "HZ01", "RK-001B", "2026-03-05", "已收货"}));
    EXPECT_EQ(dialogs[0].rows.size(), 2u);
    // With no receipt in the reply, owner, warehouse and number are still filled in from the
    // client's own data, and the date stays empty.
    EXPECT_EQ(support::Values(dialogs[1]),
              (std::vector<std::string>{"ZMBN01", "HZ01", "RK-001", "", "未收货"}));
    EXPECT_TRUE(dialogs[1].rows.empty());
    EXPECT_EQ(h.App().boxes.size(), 1u) << "the failed query tells of itself once";
}

TEST_F(TtxStockInQuery, NoDialogForABillNeverSubmittedOrUnmapped) {
    // The cases share one database without reseeding, so each change sets the flag it needs. The
    // last one must return it to 1 after the null; otherwise the query would end at the flag and
    // the warehouse box would not appear. Null counts as not submitted, like 0.
    const struct {
        const char* change;
        int id;
        std::vector<std::string> boxes;
    } cases[] = {
        {"", 2, {}},
        {"update G_Stock_StockIN set bWmsPost=0", 1, {}},
        {"update G_Stock_StockIN set bWmsPost=null", 1, {}},
        {"update G_Stock_StockIN set bWmsPost=1, WareHouseID=4",
         1,
         {"[提示] Zembrin仓库代码: "
          "4\r\n未匹配对应的WMS仓库代码,请在“设置-仓储接口设置-仓库列表中匹配设置。“"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        if (*c.change) h.Exec(c.change);
        h->QueryStockInStatus(c.id);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_TRUE(dialogs.empty());
        EXPECT_TRUE(service.Requests().empty());
    }
}

TEST_F(TtxStockInQuery, TheCaptionFollowsTheKind) {
    const struct {
        const char* cause;
        const char* caption;
    } cases[] = {{"采购入库", "采购入库查询"},
                 {"退货入库", "退货入库查询"},
                 {"调拨入库", "调拨入库查询"},
                 {"采购入库冲销", "其它入库查询"}};
    for (const auto& c : cases) {
        h.Exec(std::string("update G_Stock_StockIN set theCause='") + c.cause + "'");
        h->QueryStockInStatus(1);
        // Dialogs are not cleared here, so the newest one belongs to this case. A reversal gets
        // the general caption although its cause begins with 采购入库.
        EXPECT_EQ(dialogs.back().caption, c.caption);
    }
}

TEST_F(TtxStockInQuery, TheAuditCheckStoresTheReceiptAndRunsTheHostCommand) {
    // The session text holds a comma and brackets, and the expected command carries it unchanged
    // as its tail, so quoting or escaping it would break the match.
    h.Session().SessionText = "u(1),a";
    service.SetQueryAnswer(
        "GetReceipts", "RK-001",
        Answer(Receipt("RK-001", "2026-03-05 10:00:00",
                       ItemXml("A-11", "西湖龙井", "5", "1") + ItemXml("A-12", "安吉白茶", "", "2"))));
    ASSERT_TRUE(h->CheckStockInAudit(1));
    EXPECT_TRUE(h.App().boxes.empty());
    EXPECT_EQ(h.Db().HostCommands().Commands().back().Text, "Fun(WMSTTXStockInCancel,1,u(1),a)");
    EXPECT_EQ(
        h.Scalar("select CompanyID || '/' || WareHouseID || '/' || StockInId || '/' || StockInType || '/' || "
                 "OperateDate from G_Wms_TTX_StockInConfirm"),
        "ZMBN01/HZ01/RK-001/采购入库/2026-03-05 10:00:00");
    // typeof checks the storage class along with the value. The empty count becomes the real 0.0
    // and the status 2 becomes the integer 0, while 1 stays 1.
    EXPECT_EQ(
        h.Scalar(
            "select group_concat(ItemCode || ':' || ItemName || ':' || typeof(ItemCount) || ItemCount || "
            "':' || typeof(ItemStatus) || ItemStatus, ';') from G_Wms_TTX_StockInConfirm_Detail"),
        "A-11:西湖龙井:real5.0:integer1;A-12:安吉白茶:real0.0:integer0");

    // A second check adds its rows again; a refusing client shows its reply.
    h.Db().HostCommands().SetReply("WMSTTXStockInCancel", "单据已审核");
    EXPECT_FALSE(h->CheckStockInAudit(1));
    EXPECT_EQ(h.BoxTexts(), (std::vector<std::string>{"[提示] 单据已审核"}));
    // The client's refusal does not take the rows back: two checks leave 1 + 1 receipts and 2 + 2
    // lines.
    EXPECT_EQ(h.Count("select * from G_Wms_TTX_StockInConfirm"), 2);
    EXPECT_EQ(h.Count("select * from G_Wms_TTX_StockInConfirm_Detail"), 4);
}

TEST_F(TtxStockInQuery, ARefusalHoldsNoReceipt) {
    // The outer Success is true, but the false inside Result decides, so the receipt in the same
    // reply must be ignored.
    const std::string refusal =
        Answer("<Success>true</Success><Result><Success>false</Success></Result>" +
               Receipt("RK-001", "2026-03-05", ItemXml("A-11", "西湖龙井", "5", "1")));
    service.SetQueryAnswer("GetReceipts", "RK-001", refusal);
    EXPECT_FALSE(h->CheckStockInAudit(1));
    EXPECT_EQ(h.BoxTexts(),
              (std::vector<std::string>{"[提示] WMS系统该入库单可能还未收货状态,不能入库审核!"}));
    EXPECT_TRUE(h.Db().HostCommands().Commands().empty());
    EXPECT_EQ(h.Count("select * from G_Wms_TTX_StockInConfirm"), 0);

    // The scripted answer still serves this second call. A refusal opens the form as not received,
    // whereas the HTTP 500 above opens none.
    h->QueryStockInStatus(1);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(support::Values(dialogs[0]),
              (std::vector<std::string>{"ZMBN01", "HZ01", "RK-001", "", "未收货"}));
    EXPECT_TRUE(dialogs[0].rows.empty());
}

TEST_F(TtxStockInQuery, TheAuditCheckRefusals) {
    // The request count tells how far a case gets. The stock count passes without asking the
    // service; the bill not yet received is the one case that asks and is then turned down.
    const struct {
        const char* name;
        const char* change;
        int id;
        bool result;
        std::vector<std::string> boxes;
        size_t requests;
    } cases[] = {
        {"no bill", "", 2, false, {}, 0},
        {"warehouse",
         "update G_Stock_StockIN set WareHouseID=5",
         1,
         false,
         {"[提示] Zembrin仓库代码: "
          "5\r\n未匹配对应的WMS仓库代码,请在“设置-仓储接口设置-仓库列表中匹配设置。“"},
         0},
        {"stock count", "update G_Stock_StockIN set theCause='库存盘点'", 1, true, {}, 0},
        {"not received", "", 1, false, {"[提示] WMS系统该入库单可能还未收货状态,不能入库审核!"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ttxtest::Seed(h);
        // Seeding undoes the flag from SetUp, so it is set again, and before the case's own
        // change.
        h.Exec("update G_Stock_StockIN set bWmsPost=1");
        if (*c.change) h.Exec(c.change);
        h.App().boxes.clear();
        service.Http().ClearRequests();
        EXPECT_EQ(h->CheckStockInAudit(c.id), c.result);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_EQ(service.Requests().size(), c.requests);
        // Holds for the stock count as well: its true result comes without a host command or a
        // stored receipt.
        EXPECT_TRUE(h.Db().HostCommands().Commands().empty());
        EXPECT_EQ(h.Count("select * from G_Wms_TTX_StockInConfirm"), 0);
    }
}

// A receipt inside a comment is not the service's answer, and one inside CDATA is a text.
TEST_F(TtxStockInQuery, AReceiptOnlyInsideACommentOrCdataIsNone) {
    const std::string receipt =
        Receipt("RK-001", "2026-03-05 10:00:00", ItemXml("A-11", "西湖龙井", "5", "1"));
    // Both wrappings hold a complete receipt that a plain text search would find. Only parsing the
    // XML shows that it is no element.
    for (const std::string& hidden : {"<!-- " + receipt + " -->", "<m><![CDATA[" + receipt + "]]></m>"}) {
        SCOPED_TRACE(hidden);
        h.App().boxes.clear();
        service.Push(Answer(hidden));
        EXPECT_FALSE(h->CheckStockInAudit(1));
        EXPECT_EQ(h.BoxTexts(),
                  (std::vector<std::string>{"[提示] WMS系统该入库单可能还未收货状态,不能入库审核!"}));
        EXPECT_TRUE(h.Db().HostCommands().Commands().empty());
        EXPECT_EQ(h.Count("select * from G_Wms_TTX_StockInConfirm"), 0);
        EXPECT_EQ(h.Count("select * from G_Wms_TTX_StockInConfirm_Detail"), 0);
    }
}

}  // namespace
