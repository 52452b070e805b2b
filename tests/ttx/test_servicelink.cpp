// The TTX service link through the real plug-in: a document request as it leaves the socket and its body
// coding, the transport's failures and log, and how a query ends on a header it cannot send or a failure.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/hostile_replies.h"
#include "tests/support/raw_capture.h"
#include "tests/support/transport_cases.h"
#include "tests/ttx/ttx_fixture.h"

namespace {

using support::RawCapture;
using ttxtest::TtxClient;

// The tests on this fixture share its client h, the service and the list of dialogs, so a loop
// over cases has to clear what it counts before each one.
class TtxServiceLink : public TtxClient {};

// The plug-in is pointed at a raw capture instead of the usual service, so the checks see the
// bytes as sent, before any server has parsed or decoded them.
TEST_F(TtxServiceLink, ADocumentRequestLeavesTheSocketWithItsMessageHeaders) {
    RawCapture capture(fake::TtxSuccess());
    h.SetCfg("TTXWMSURL", capture.Url());
    h.Init();
    ASSERT_TRUE(h->SubmitTrade(1));

    const std::string head = capture.Head();
    // rfind with position 0 can match only at the start, which makes it a test for a prefix; the
    // same form is used throughout.
    EXPECT_EQ(head.rfind("POST /raw HTTP/1.1\r\n", 0), 0u) << head;
    // The line breaks on both sides make each text match a whole header line. Blanks count too:
    // Message-From and Subject have none after the colon, the others have one.
    for (const char* line : {"\r\nMessage-From:ZMBN\r\n", "\r\nSubject:ShipmentRequest\r\n",
                             "\r\nAccept: application/xml; charset=utf-8;\r\n",
                             "\r\nContent-Type: application/x-www-form-urlencoded;charset=utf-8\r\n",
                             "\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"})
        EXPECT_NE(head.find(line), std::string::npos) << line << " missing in\n" << head;
    // With an Expect header the client would hold the body back until the server answers 100
    // Continue.
    EXPECT_EQ(head.find("Expect:"), std::string::npos);

    // The whole body is the encoded document, without a field name.
    const std::string body = capture.Body();
    // An empty body would pass the loop below without a single check.
    ASSERT_FALSE(body.empty());
    // Walks the body one unit at a time: a letter, digit or plus stands alone, and everything else
    // must be a percent sign with two hex digits. At %3C the index moves on by 2 here and by 1 in
    // the loop head, landing just after the C.
    for (size_t i = 0; i < body.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(body[i]);
        if (std::isalnum(c) || c == '+') continue;
        ASSERT_EQ(c, '%') << "at " << i;
        // An ASSERT, because the two characters after the percent sign are read next and might lie
        // beyond the end.
        ASSERT_LT(i + 2, body.size());
        // isxdigit accepts both cases, so islower is needed to turn down a form such as %3c.
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(body[i + 1])) && !std::islower(body[i + 1]) &&
                    std::isxdigit(static_cast<unsigned char>(body[i + 2])) && !std::islower(body[i + 2]))
            << body.substr(i, 3);
        i += 2;
    }
    // Even the dot and the hyphen are encoded, as %2E and %2D. The two plus signs are the two
    // blanks between the declaration and the root element.
    EXPECT_EQ(body.rfind(
                  "%3C%3Fxml+version%3D%221%2E0%22+encoding%3D%22UTF%2D8%22%3F%3E++%3CShipmentRequest%3E", 0),
              0u)
        << body.substr(0, 120);
    // 张 is E5 BC A0 in UTF-8.
    EXPECT_NE(body.find("%3CName%3E%E5%BC%A0"), std::string::npos);
}

// Text passes through two codings, first as XML and then as a form body, and this test checks both
// on the wire and after decoding.
TEST_F(TtxServiceLink, MarkupAndSignsReachTheWireOnlyEncoded) {
    h.Exec("update G_Trade_TradeList set adr='a<b>&c=d+e f' where TradeID=1");
    ASSERT_TRUE(h->SubmitTrade(1));
    const fake::TtxRequest request = service.Requests().at(0);
    // The first sign shows both steps: < becomes &lt; in the XML and then %26lt%3B in the body. A
    // real plus becomes %2B, which keeps it apart from the blank, sent as a plain plus.
    EXPECT_NE(request.raw.body.find("a%26lt%3Bb%26gt%3B%26amp%3Bc%3Dd%2Be+f"), std::string::npos)
        << request.raw.body;
    // Unencoded, & and = would be read as separators of form fields.
    EXPECT_EQ(request.raw.body.find_first_of("<>&="), std::string::npos);
    // Undoing both codings must give back the address exactly as it was stored.
    EXPECT_EQ(ttxtest::TDocument(request.document).Value("Address"), "a<b>&c=d+e f");
    EXPECT_EQ(request.subject, "ShipmentRequest");
    EXPECT_EQ(request.messageFrom, "ZMBN");
}

// These build their own clients: the plug-in object, and with it its debug switch, lives as long as the
// library stays loaded.
TEST(TtxServiceLinkStandalone, AFailedExchangeIsShownOnceAndWritesNothing) {
    fake::TtxService service;
    const std::string closed = "http://127.0.0.1:" + std::to_string(fake::ClosedPort()) + "/ttx";
    // A case has the address to call, the start of the expected box, and whether the service is to
    // answer at all.
    struct Case {
        const char* name;
        std::string url;
        std::string boxStart;
        bool answers;
    } cases[] = {
        {"closed port", closed, "[提示] 接口发生异常：", false},
        {"HTTP 500", service.Url(), "[提示] 接口发生异常：HTTP/1.1 500 Internal Server Error", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::PluginHost client("WmsLinkTTX");
        client.SetCfg("TTXWMSURL", c.url);
        client.SetCfg("TTXWMSOwnerCode", ttxtest::kOwner);
        ttxtest::Seed(client);
        client.Init();
        // Queued only for the case that reaches the service; an answer queued for the closed port
        // would stay behind and meet the next case.
        if (c.answers) service.Http().Push(fake::Answer(500, "boom"));

        EXPECT_FALSE(client->SubmitTrade(1));
        const std::vector<std::string> boxes = client.BoxTexts();
        ASSERT_EQ(boxes.size(), 1u);
        // Only the start is compared, since the words after it for a closed port come from the
        // transport.
        EXPECT_EQ(boxes[0].rfind(c.boxStart, 0), 0u) << boxes[0];
        // The order stays unsubmitted, so it can be sent again.
        EXPECT_EQ(client.Scalar("select bWmsPost from G_Trade_TradeList where TradeID=1"), "0");

        const std::string log = client.LogText("TTXEMSLog");
        // The line about sending is logged even though the exchange fails, which leaves a record
        // of what was tried and where.
        EXPECT_NE(log.find(":发送信息：URL=" + c.url + " MessageFrom=ZMBN Subject=ShipmentRequest xml=<?xml"),
                  std::string::npos);
        EXPECT_NE(log.find(":异常信息："), std::string::npos);
        // Holds for HTTP 500 too: its body arrives, yet it is logged as a failure and not as a
        // reply.
        EXPECT_EQ(log.find("返回信息："), std::string::npos);
        // The way out through a failure must close its database handles as well.
        EXPECT_EQ(client.Db().OpenHandles(), 0);
        service.Http().ClearRequests();
    }
}

TEST_F(TtxServiceLink, AnAddressThatIsNotHttpIsATransportFailure) {
    // The addresses are built with a success reply and the service's own port, so one that was
    // followed after all could show up as an accepted order or a recorded request.
    const support::NonHttpAddresses addresses(fake::TtxSuccess(), service.Http().Port());
    for (const support::NonHttpAddresses::Case& c : addresses.Cases()) {
        SCOPED_TRACE(c.name);
        h.SetCfg("TTXWMSURL", c.url);
        h.Init();
        h.App().boxes.clear();
        // The statements run so far are counted, so that only writes made by the operation itself
        // are looked at later.
        const std::size_t before = h.Db().Statements().size();

        EXPECT_FALSE(h->SubmitTrade(1));
        const std::vector<std::string> boxes = h.BoxTexts();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind("[提示] 接口发生异常：", 0), 0u) << boxes[0];
        EXPECT_EQ(TradeFlag(), "0");
        EXPECT_EQ(support::WritesSince(h.Db(), before), std::vector<std::string>{});
        EXPECT_EQ(service.Requests().size(), 0u);
    }
}

// Bill numbers and settings go out as query headers: a control character in one is refused before the
// request leaves, whichever query carries it, and the refusal ends the operation. Its box is the only one:
// no "not received" box or dialog follows as after a failed exchange, and a batch asks for no further order.
TEST_F(TtxServiceLink, AHeaderValueWithAControlCharacterIsNeverSent) {
    // Some operations return a bool and others nothing; the optional result lets one table and one
    // loop hold both.
    struct Case {
        const char* name;
        std::string change;     // statements run on the seeded client
        std::string ownerCode;  // the TTXWMSOwnerCode setting
        std::string value;      // the header value the box names
        // The operation's result; nullopt for one without.
        std::function<std::optional<bool>(IDodUvef&)> run;
    };
    // Wraps an operation without a result so that it fits run. The inner lambda keeps a copy of
    // the operation, because the argument is gone once none has returned.
    const auto none = [](auto operation) {
        return [operation](IDodUvef& p) -> std::optional<bool> {
            operation(p);
            return std::nullopt;
        };
    };
    // A line break inside a value would end its header and start another, as in RK7 followed by
    // X-Injected. The cases also cover a line feed alone and a tab, and values taken from bills,
    // from the warehouse list and from a setting. The batch of orders 1 and 2 still expects one
    // box, which shows that it stops at the first refusal.
    const std::vector<Case> cases = {
        {"stock-in audit, bill number", "update G_Stock_StockIN set BillID='RK7\r\nX-Injected: yes'",
         ttxtest::kOwner, "RK7\r\nX-Injected: yes", [](IDodUvef& p) { return p.CheckStockInAudit(1); }},
        {"stock-in status, bill number",
         "update G_Stock_StockIN set bWmsPost=1, BillID='RK7\r\nX-Injected: yes'", ttxtest::kOwner,
         "RK7\r\nX-Injected: yes", none([](IDodUvef& p) { p.QueryStockInStatus(1); })},
        {"stock-out audit, bill number asking as another company",
         "update G_Stock_StockOut set BillID='CK1\r\nCustomerID: OTHER' where StockOutID=1", ttxtest::kOwner,
         "CK1\r\nCustomerID: OTHER", [](IDodUvef& p) { return p.CheckStockOutAudit(1); }},
        {"stock-out status, bill number",
         "update G_Stock_StockOut set BillID='CK2\r\nX-Injected: yes' where StockOutID=2", ttxtest::kOwner,
         "CK2\r\nX-Injected: yes", none([](IDodUvef& p) { p.QueryStockOutStatus(2); })},
        {"delivery, order number", "update G_Trade_TradeList set TradeNo='T-001\r\nX-Injected: yes'",
         ttxtest::kOwner, "T-001\r\nX-Injected: yes", [](IDodUvef& p) { return p.DeliverTrade(1); }},
        {"waybills of listed orders, order number with a line feed only",
         "update G_Trade_TradeList set TradeNo='T-001\nX-Injected: yes'", ttxtest::kOwner,
         "T-001\nX-Injected: yes", none([](IDodUvef& p) { p.QueryTradeStatus("1"); })},
        {"waybills of two listed orders, owner code setting",
         "insert into G_Trade_TradeList(TradeID, TradeNo, WarehouseID) values(2, 'T-002', 3)",
         "ZMBN01\r\nX-Injected: yes", "ZMBN01\r\nX-Injected: yes",
         none([](IDodUvef& p) { p.QueryTradeStatus("1,2"); })},
        {"shipment of an order, warehouse code with a tab",
         "update G_Wms_TTX_WareHouseList set WMSWarehouseCode='HZ01\tX' where WarehouseID=3", ttxtest::kOwner,
         "HZ01\tX", none([](IDodUvef& p) { p.TrackTradeStatus(1); })},
        {"delivery, owner code setting", "", "ZMBN01\r\nX-Injected: yes", "ZMBN01\r\nX-Injected: yes",
         [](IDodUvef& p) { return p.DeliverTrade(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the seed first, the case's change on top of it, then the setting, and
        // Init once all are in place.
        ttxtest::Seed(h);
        if (!c.change.empty()) h.Exec(c.change);
        h.SetCfg("TTXWMSOwnerCode", c.ownerCode);
        h.Init();
        // Everything counted below is emptied after the setup, so that only traces of the
        // operation remain.
        h.App().boxes.clear();
        dialogs.clear();
        service.Http().ClearRequests();
        const std::size_t before = h.Db().Statements().size();

        const std::optional<bool> result = c.run(h.Plugin());
        // Skipped for operations that return nothing.
        if (result) {
            EXPECT_FALSE(*result);
        }
        // The box repeats the value with its control characters intact. Comparing the whole list
        // also proves that no second box followed.
        EXPECT_EQ(h.BoxTexts(),
                  std::vector<std::string>{"[提示] 请求头[" + c.value + "]含有控制字符,不能发送。"});
        EXPECT_TRUE(dialogs.empty());
        EXPECT_EQ(service.Http().Requests().size(), 0u);
        EXPECT_EQ(support::WritesSince(h.Db(), before), std::vector<std::string>{});
        EXPECT_TRUE(h.Db().HostCommands().Commands().empty());
    }
}

// After a failed query, or one whose reply cannot be read, its box is the only word: no state nobody
// reported is told, nothing is stored and the client is asked nothing. The status batch says so for each
// order and goes on.
TEST_F(TtxServiceLink, AFailedQueryEndsWithItsBoxAlone) {
    // The stock-in bill is marked as submitted, and a second order gives the batch two queries to
    // fail on.
    h.Exec(
        "update G_Stock_StockIN set bWmsPost=1;"
        "insert into G_Trade_TradeList(TradeID, TradeNo, WarehouseID) values(2, 'T-002', 3)");
    // The boxes field serves twice: it is the number of boxes expected and also the number of
    // replies that prepare has to queue.
    const struct {
        const char* name;
        std::function<void()> run;
        size_t boxes;  // the failure's box once per query
    } operations[] = {
        {"stock-in audit", [this] { EXPECT_FALSE(h->CheckStockInAudit(1)); }, 1},
        {"stock-in status", [this] { h->QueryStockInStatus(1); }, 1},
        {"stock-out audit", [this] { EXPECT_FALSE(h->CheckStockOutAudit(1)); }, 1},
        {"stock-out status", [this] { h->QueryStockOutStatus(1); }, 1},
        {"order track", [this] { h->TrackTradeStatus(1); }, 1},
        {"order delivery", [this] { EXPECT_FALSE(h->DeliverTrade(1)); }, 1},
        {"order status batch", [this] { h->QueryTradeStatus("1,2"); }, 2},
    };
    const std::string closed = "http://127.0.0.1:" + std::to_string(fake::ClosedPort()) + "/ttx";
    // Each prepare sets the address itself, because the setting outlives a turn of the loop: the
    // first failure leaves the closed port behind.
    const struct {
        const char* name;
        std::function<void(size_t queries)> prepare;
        std::string box;  // the start of the failure's box
    } failures[] = {
        {"no connection", [&](size_t) { h.SetCfg("TTXWMSURL", closed); }, "[提示] 接口发生异常："},
        {"a reply that is not XML",
         [this](size_t queries) {
             h.SetCfg("TTXWMSURL", service.Url());
             // One bad reply for each query, so the batch of two orders meets the same failure
             // both times and leaves nothing queued for the next operation.
             for (size_t i = 0; i < queries; ++i) service.Push("Service Unavailable");
         },
         "[提示] 异常：返回的信息不是有效的 XML 文档"},
        {"a page that is not the service's",
         [this](size_t queries) {
             h.SetCfg("TTXWMSURL", service.Url());
             for (size_t i = 0; i < queries; ++i) service.Push(support::HtmlPages("").at(0).body);
         },
         ttxtest::kNotTheService},
    };
    // Every failure is tried with every operation, 3 times 7 or 21 runs, and the trace names the
    // pair that failed.
    for (const auto& f : failures) {
        for (const auto& op : operations) {
            SCOPED_TRACE(std::string(f.name) + ", " + op.name);
            // Comes before Init, since it changes the address the client is to use.
            f.prepare(op.boxes);
            h.Init();
            h.App().boxes.clear();
            dialogs.clear();
            const size_t before = h.Db().Statements().size();
            op.run();
            const std::vector<std::string> boxes = h.BoxTexts();
            EXPECT_EQ(boxes.size(), op.boxes);
            for (const std::string& box : boxes) EXPECT_EQ(box.rfind(f.box, 0), 0u) << box;
            EXPECT_TRUE(dialogs.empty());
            EXPECT_EQ(support::WritesSince(h.Db(), before), std::vector<std::string>{});
            EXPECT_TRUE(h.Db().HostCommands().Commands().empty());
        }
    }
}

// Runs the same four operations with the switch off and then on. The transport's lines must be in
// both logs, the captioned documents only in the second.
TEST(TtxServiceLinkStandalone, TheTransportLogsAlwaysAndTheDocumentsOnlyWithTheSwitchOn) {
    fake::TtxService service;
    // Off comes first, and each turn builds its own client, so that the switch of one turn does
    // not reach the other.
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "switch on" : "switch off");
        support::PluginHost client("WmsLinkTTX");
        client.SetCfg("TTXWMSURL", service.Url());
        client.SetCfg("TTXWMSOwnerCode", ttxtest::kOwner);
        ttxtest::Seed(client);
        // Written before Init, and only in the second turn; the first runs without this file being
        // written.
        if (debug) client.WriteIni("[Default]\r\nIsDebug=1\r\n");
        client.Init();
        // Each bill is submitted before it is cancelled, and each step must succeed, or its lines
        // would be missing from the log for another reason than the switch.
        ASSERT_TRUE(client->SubmitStockIn(1));
        ASSERT_TRUE(client->CancelStockIn(1));
        ASSERT_TRUE(client->SubmitTrade(1));
        ASSERT_TRUE(client->CancelTrade(1));

        const std::string log = client.LogText("TTXEMSLog");
        for (const char* subject :
             {"ReceiptRequest", "ReceiptCancelRequest", "ShipmentRequest", "ShipmentCancelRequest"})
            EXPECT_NE(log.find(std::string("MessageFrom=ZMBN Subject=") + subject + " xml="),
                      std::string::npos)
                << subject;
        EXPECT_NE(log.find(":返回信息：<?xml"), std::string::npos);
        // Comparing the finding with debug checks both directions in one line: each caption must
        // be there with the switch on and absent with it off. The two cancel requests have a blank
        // after the colon, the other six captions have none.
        for (const char* caption :
             {":入库单同步接口请求xml:<?xml", ":入库单同步接口响应xml:<?xml", ":入库单取消请求xml: <?xml",
              ":入库单取消接口响应xml:<?xml", ":订单同步接口请求xml:<?xml", ":订单同步接口响应xml:<?xml",
              ":订单取消请求xml: <?xml", ":订单取消接口响应xml:<?xml"})
            EXPECT_EQ(log.find(caption) != std::string::npos, debug) << caption;
        // The document lines are in the client's code page.
        EXPECT_EQ(log.find("<ShipmentType>销售出库</ShipmentType>") != std::string::npos, debug);
    }
}

}  // namespace
