// The SF form body, the reading of replies and the log, seen through the sales-order operations.

#include <gtest/gtest.h>

#include <functional>

#include "sf_fixture.h"
#include "tests/support/hostile_replies.h"
#include "tests/support/transport_cases.h"

namespace sftest {
namespace {

// Adds orders and reads back their posted flag, both in G_Trade_TradeList. The tests drive the
// client through h and script or inspect the SF service through sf.
class SfProtocol : public SfTest {
protected:
    // The warehouse is fixed at 3, which the document check expects as WAREHOUSEID. tradeNo goes
    // into the statement as it stands, so it must hold no single quote.
    void AddOrder(int id, const std::string& tradeNo) {
        h.Exec("insert into G_Trade_TradeList(TradeID, TradeNo, WareHouseID, RegTime) values(" +
               text::IntToStr(id) + ", '" + tradeNo + "', 3, '2026-03-05 14:07:09')");
    }
    // A flag that was never written is NULL in the table and comes back as the text "null", which
    // keeps it apart from any stored value.
    std::string Flag(int id) {
        return h.Scalar("select coalesce(bWmsPost, 'null') from G_Trade_TradeList where TradeID=" +
                        text::IntToStr(id));
    }
};

// Checks the body on three levels: the raw encoded fields, the encoded document text, and the
// document once decoded and parsed.
TEST_F(SfProtocol, BodyHasTheEightFieldsInOrderWithTheirEncodings) {
    AddOrder(1, "订单-1");
    ASSERT_TRUE(h->CancelTrade(1));

    fake::SfRequest r = sf.Last();
    EXPECT_EQ(r.http.method, "POST");
    // The names are compared as a sequence, so a field out of order fails just like a missing one.
    // "mothed" is the spelling that goes over the wire.
    EXPECT_EQ(r.FieldNames(), (std::vector<std::string>{"mothed", "username", "password", "warehouseid",
                                                        "customerid", "messageid", "stdno", "xml"}));
    EXPECT_EQ(r.method, "processCancel");
    EXPECT_EQ(r.Field("username"), "%E9%A1%BA%E4%B8%B0%E4%BB%93");  // UTF-8 of the user name
    EXPECT_EQ(r.Field("password"), "%C3%DC%C2%EBx1");               // code page bytes, as stored
    // The log test below shows the same two settings as WH-01 and KH 01: a hyphen is
    // percent-encoded, while a blank becomes a plus sign.
    EXPECT_EQ(r.Field("warehouseid"), "WH%2D01");
    EXPECT_EQ(r.Field("customerid"), "KH+01");
    EXPECT_EQ(r.messageId, "106C");
    EXPECT_EQ(r.stdNo, "CANCEL");
    // Nothing after the document, and the document fully form-encoded: line breaks as "++".
    const std::string& body = r.http.body;
    // xml is the last field, so everything after its name and equals sign is taken as the
    // document. The 5 is the length of "&xml=".
    std::string rawXml = body.substr(body.find("&xml=") + 5);
    // The set has no "&" or "=", so a further field after the document would be found here. It
    // also lacks "-", "." and "_", which must therefore be percent-encoded too.
    EXPECT_EQ(rawXml.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%+"),
              std::string::npos);
    EXPECT_NE(rawXml.find("%3F%3E++%3CcancelData%3E"), std::string::npos);

    // The document: declaration, a line break after it and after the root (each break decodes to two
    // blanks), UTF-8 values.
    EXPECT_EQ(r.xml.substr(0, 40), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>  ");
    // The closing tag has 13 characters and the decoded line break gives 2 blanks, which makes 15.
    // The declaration above is measured the same way: 38 characters and 2 blanks.
    EXPECT_EQ(r.xml.substr(r.xml.size() - 15), "</cancelData>  ");
    EXPECT_TRUE(text::IsValidUtf8(r.xml));
    // The calls below read from the root, so a document that did not parse has to end the test
    // here.
    ASSERT_TRUE(r.Root());
    EXPECT_STREQ(r.Root().name(), "cancelData");
    EXPECT_STREQ(r.Header().name(), "ordernos");
    // WAREHOUSEID in the document is the order's own warehouse, 3, and not the configured WH-01
    // that travels in the form field warehouseid.
    EXPECT_EQ(r.HeaderFields(),
              (fake::Fields{{"ORDERNO", "订单-1"}, {"WAREHOUSEID", "3"}, {"CUSTOMERID", kCargoOwner}}));
}

// An empty setting must still send its field with nothing after the equals sign. Leaving the field
// out would change the fixed set of eight.
TEST_F(SfProtocol, EmptyAccountFieldsStayInTheBody) {
    h.SetCfg("WMSSFPASSWORD", "");
    h.SetCfg("WMSSFUSERNAME", "");
    // The settings have changed since the fixture set up the client, so it is initialised again
    // before the order is sent.
    h.Init();
    AddOrder(1, "T1");
    ASSERT_TRUE(h->CancelTrade(1));
    fake::SfRequest r = sf.Last();
    EXPECT_EQ(r.FieldNames().size(), 8u);
    EXPECT_EQ(r.Field("username"), "");
    EXPECT_EQ(r.Field("password"), "");
    // Checks the raw text as well: both empty fields keep their places between their neighbours.
    EXPECT_NE(r.http.body.find("&username=&password=&warehouseid="), std::string::npos);
}

// One scripted reply and its expected outcome. accepted stands for the return value, the flag and
// the single write together. A case with accepted false and no boxes is a reply that is turned
// down without a message.
struct ReplyCase {
    const char* name;
    fake::Answer answer;
    bool accepted;
    Boxes boxes;
};

// Sends one new order for each reply and checks the result, the message boxes, the flag and the
// number of database writes together.
TEST_F(SfProtocol, ReplyTable) {
    // There are four outcomes. An accepted reply shows no box. A readable refusal shows its code
    // and description, so E102 gives "错误码: E102" and missing texts leave blanks in their places. A
    // reply that cannot be read as the service's XML is turned down without a box. An HTTP error
    // shows its status line under the transport caption.
    std::vector<ReplyCase> cases = {
        {"flag 1", fake::SfSuccess(), true, {}},
        {"flag 1 with a code",
         fake::SfXml("<returnFlag>1</returnFlag><returnCode>0009</returnCode>"),
         true,
         {}},
        {"flag 1 by a character reference", fake::SfXml("<returnFlag>&#x31;</returnFlag>"), true, {}},
        {"refusal",
         fake::SfRefusal("E102", "订单已存在"),
         false,
         {Box("销售订单申请失败, 错误码: E102 错误描述: 订单已存在")}},
        {"refusal without code and description",
         fake::SfRefusalWithoutTexts(),
         false,
         {Box("销售订单申请失败, 错误码:  错误描述: ")}},
        // The reply is searched as written again, so an escaped flag in a text is no flag.
        {"flag only inside a text",
         fake::SfXml("<returnDesc>&lt;returnFlag&gt;1&lt;/returnFlag&gt;</returnDesc>"),
         false,
         {Box("销售订单申请失败, 错误码:  错误描述: &lt;returnFlag&gt;1&lt;/returnFlag&gt;")}},
        // Neither a comment nor a processing instruction is the service's answer, and CDATA holds text.
        {"flag 1 inside a comment before the refusal",
         fake::SfXml(
             "<!-- <returnFlag>1</returnFlag> --><returnFlag>0</returnFlag><returnCode>E17</returnCode>"
             "<returnDesc>库存不足</returnDesc>"),
         false,
         {Box("销售订单申请失败, 错误码: E17 错误描述: 库存不足")}},
        {"flag 1 inside a processing instruction",
         fake::SfXml("<?note <returnFlag>1</returnFlag>?><returnFlag>0</returnFlag>"),
         false,
         {Box("销售订单申请失败, 错误码:  错误描述: ")}},
        {"flag 1 inside CDATA",
         fake::SfXml("<returnDesc><![CDATA[<returnFlag>1</returnFlag>]]></returnDesc>"),
         false,
         {Box("销售订单申请失败, 错误码:  错误描述: &lt;returnFlag&gt;1&lt;/returnFlag&gt;")}},
        {"a code inside a comment is no code",
         fake::SfXml(
             "<!-- <returnCode>OK</returnCode> --><returnFlag>0</returnFlag><returnCode>E18</returnCode>"),
         false,
         {Box("销售订单申请失败, 错误码: E18 错误描述: ")}},
        {"flag 1 as CDATA", fake::SfXml("<returnFlag><![CDATA[1]]></returnFlag>"), true, {}},
        // Every returnFlag counts, wherever it stands and however its text is written: one that is not 1
        // refuses.
        {"a later flag 0",
         fake::SfXml("<returnFlag>1</returnFlag><returnFlag>0</returnFlag><returnCode>E17</returnCode>"
                     "<returnDesc>库存不足</returnDesc>"),
         false,
         {Box("销售订单申请失败, 错误码: E17 错误描述: 库存不足")}},
        {"a nested flag 0 in blanks, with an attribute",
         fake::SfXml("<returnFlag>1</returnFlag><r><returnFlag kind=\"n\"> 0 </returnFlag></r>"
                     "<returnCode>E17</returnCode>"),
         false,
         {Box("销售订单申请失败, 错误码: E17 错误描述: ")}},
        {"a later flag 0 as CDATA",
         fake::SfXml("<returnFlag>1</returnFlag><returnFlag><![CDATA[0]]></returnFlag>"),
         false,
         {Box("销售订单申请失败, 错误码:  错误描述: ")}},
        {"a later flag neither 1 nor 0",
         fake::SfXml("<returnFlag>1</returnFlag><returnFlag>2</returnFlag>"),
         false,
         {Box("销售订单申请失败, 错误码:  错误描述: ")}},
        {"every flag 1, one in blanks",
         fake::SfXml("<returnFlag>1</returnFlag><r><returnFlag> 1 </returnFlag></r>"),
         true,
         {}},
        {"html page", fake::HtmlPage(), false, {}},
        {"invalid UTF-8", fake::InvalidUtf8(), false, {}},
        {"a refusal nested 100,000 levels deep",
         fake::Answer(200, support::Nested(100000, "<returnFlag>0</returnFlag><returnCode>E1</returnCode>")),
         false,
         {}},
        {"flag 1 after 5 MB", fake::SfXml(support::Padded("<returnFlag>1</returnFlag>")), true, {}},
        {"two root elements", fake::TwoRoots(), false, {}},
        {"declared GBK",
         fake::Answer(200, "<?xml version=\"1.0\" encoding=\"GBK\"?><R><returnFlag>1</returnFlag></R>"),
         false,
         {}},
        {"empty reply", fake::Answer(200, ""), false, {}},
        // The transport's failure marker is the service's bytes like any other: it never words a box.
        {"marker in a reply that is not XML", fake::Answer(200, "<R><QXError>busy</R>"), false, {}},
        {"marker alone", fake::Answer(200, support::kMarkerAlone), false, {}},
        {"marker before the service's words", fake::Answer(200, support::kMarkerBeforeWords), false, {}},
        {"flag 1 before a NUL byte",
         fake::Answer(200, support::BeforeNul(fake::SfSuccess().body)),
         false,
         {}},
        {"marker element beside flag 1",
         fake::SfXml("<returnFlag>1</returnFlag><QXError>busy</QXError>"),
         true,
         {}},
        {"marker in a refusal's description",
         fake::SfXml("<returnFlag>0</returnFlag><returnCode>E19</returnCode>"
                     "<returnDesc><![CDATA[<QXError>服务维护中]]></returnDesc>"),
         false,
         {Box("销售订单申请失败, 错误码: E19 错误描述: &lt;QXError&gt;服务维护中")}},
        {"HTTP 500",
         fake::ServerError(),
         false,
         {Box("获取接口发生异常: HTTP/1.1 500 Internal Server Error")}},
    };
    // Under whatever root, a reply is judged by its words; an HTML page reads as one that cannot be read: no
    // box, however it is worded.
    const std::string accept = "<returnFlag>1</returnFlag>";
    // This text is sent as a raw body, so the description has to be turned into UTF-8 here.
    const std::string refuse = "<returnFlag>0</returnFlag><returnCode>E1</returnCode><returnDesc>" +
                               text::ToUtf8("拒绝") + "</returnDesc>";
    // A case keeps only the pointer to its name, so the names must outlive the list that this loop
    // runs over.
    for (const support::TReplyBody& form : support::UnderOtherRoots(accept))
        cases.push_back({form.name, fake::Answer(200, form.body), true, {}});
    for (const support::TReplyBody& form : support::UnderOtherRoots(refuse))
        cases.push_back({form.name,
                         fake::Answer(200, form.body),
                         false,
                         {Box("销售订单申请失败, 错误码: E1 错误描述: 拒绝")}});
    // Both wordings go into HTML pages and both expect the same: a page that contains flag 1 is
    // not accepted, and one that contains a refusal shows no box.
    for (const std::string& words : {accept, refuse})
        for (const support::TReplyBody& page : support::HtmlPages(words))
            cases.push_back({page.name, fake::Answer(200, page.body), false, {}});
    // Each case gets an order of its own, so its flag starts as NULL and cannot be left over from
    // an earlier accepted case.
    int id = 0;
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        AddOrder(id, "T" + text::IntToStr(id));
        h.App().boxes.clear();
        // Counted after the order is inserted and before it is sent, so the difference below
        // belongs to the submission alone.
        std::size_t writes = Writes().size();
        // The reply has to be queued before the submission that consumes it.
        sf.Push(c.answer);
        EXPECT_EQ(h->SubmitTrade(id), c.accepted);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        // Whatever the failure, a box offers nothing but the OK button.
        for (const auto& box : h.App().boxes) EXPECT_EQ(box.flags, forms::MB_OK);
        EXPECT_EQ(Flag(id), c.accepted ? "1" : "null");
        // An accepted reply leads to exactly one write and any other reply to none, so a refused
        // order keeps its row untouched.
        EXPECT_EQ(Writes().size(), writes + (c.accepted ? 1 : 0));
    }
}

// With nothing listening at the address there is no reply to judge, so the failure has to show as
// a transport error and leave the order unposted.
TEST_F(SfProtocol, ClosedPortShowsTheTransportMessage) {
    h.SetCfg("WMSSFURL", fake::ClosedUrl());
    h.Init();
    AddOrder(1, "T1");
    EXPECT_FALSE(h->SubmitTrade(1));
    // The first box is read below, so the test stops here unless there is exactly one.
    ASSERT_EQ(h.App().boxes.size(), 1u);
    const std::string prefix = Box("获取接口发生异常: ");
    EXPECT_EQ(h.BoxTexts()[0].substr(0, prefix.size()), prefix);
    // The words after the caption come from the transport and are not fixed here. They only have
    // to be there.
    EXPECT_GT(h.BoxTexts()[0].size(), prefix.size());
    EXPECT_EQ(Flag(1), "null");
    EXPECT_TRUE(Writes().empty());
}

// The cases are given a success body and the port of the fake service, so taking either for a real
// reply would show up as an accepted order or a counted request.
TEST_F(SfProtocol, AnAddressThatIsNotHttpIsATransportFailure) {
    const support::NonHttpAddresses addresses(fake::SfSuccess().body, sf.Http().Port());
    // One order serves all cases, because none of them may set its flag.
    AddOrder(1, "T1");
    for (const support::NonHttpAddresses::Case& c : addresses.Cases()) {
        SCOPED_TRACE(c.name);
        h.SetCfg("WMSSFURL", c.url);
        h.Init();
        h.App().boxes.clear();
        const std::size_t writes = Writes().size();

        EXPECT_FALSE(h->SubmitTrade(1));
        const Boxes boxes = h.BoxTexts();
        ASSERT_EQ(boxes.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // box begins with the transport caption.
        EXPECT_EQ(boxes[0].rfind(Box("获取接口发生异常: "), 0), 0u) << boxes[0];
        EXPECT_EQ(Flag(1), "null");
        EXPECT_EQ(Writes().size(), writes);
        // The count is never reset, so it must still be zero after each case: no request has
        // reached the service.
        EXPECT_EQ(sf.Count(), 0u);
    }
}

// The fake holds back a success reply. The submission has to wait for it and then post the order
// as usual, not give up and report a failure.
TEST_F(SfProtocol, LateReplyIsStillRead) {
    AddOrder(1, "T1");
    sf.Push(fake::Slow(fake::SfSuccess(), 1200));
    EXPECT_TRUE(h->SubmitTrade(1));
    EXPECT_EQ(Flag(1), "1");
}

// Runs without the debug switch. The two post lines must be in the log, the separately captioned
// documents must not.
TEST_F(SfProtocol, PostLinesAreLoggedAlwaysTheDocumentsOnlyWhileDebugging) {
    AddOrder(1, "T1");
    sf.Push(fake::SfRefusal("E1", "拒绝"));
    EXPECT_FALSE(h->CancelTrade(1));
    std::string log = h.LogText("SFLog");
    // The line shows the fields before form encoding: "WH-01" and "KH 01" instead of "WH%2D01" and
    // "KH+01". The password is replaced by asterisks.
    EXPECT_NE(log.find(":发送信息：URL=" + sf.Url() +
                       " Pr=mothed=processCancel&username=顺丰仓&password=******&"
                       "warehouseid=WH-01&customerid=KH 01&messageid=106C&stdno=CANCEL&xml=<?xml"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(":返回信息：<?xml"), std::string::npos);
    EXPECT_EQ(log.find("密码"), std::string::npos);
    // These are parts of the captions that the debug switch adds, as the next test shows.
    EXPECT_EQ(log.find("请求xml"), std::string::npos);
    EXPECT_EQ(log.find("响应xml"), std::string::npos);
}

// Sends the same kind of refused cancellation as the test before, now with the switch on, and
// looks for both documents under their captions.
TEST_F(SfProtocol, DebugSwitchAddsTheRequestAndReplyDocuments) {
    DebugOn();
    AddOrder(1, "订单1");
    sf.Push(fake::SfRefusal("E1", "拒绝"));
    EXPECT_FALSE(h->CancelTrade(1));
    std::string log = h.LogText("SFLog");
    // The request document in the code page, after its caption.
    EXPECT_NE(
        log.find(
            ":订单取消请求xml: <?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cancelData><data><ordernos>"
            "<ORDERNO>订单1</ORDERNO>"),
        std::string::npos)
        << log;
    // The reply as written again, in the code page.
    EXPECT_NE(log.find(":订单取消响应xml: <?xml version=\"1.0\" encoding=\"UTF-8\"?><Response><returnFlag>0"
                       "</returnFlag><returnCode>E1</returnCode><returnDesc>拒绝</returnDesc></Response>"),
              std::string::npos);
    // Comparing positions in the one log text fixes the order: request document, sent line,
    // returned line, reply document.
    EXPECT_LT(log.find("订单取消请求xml"), log.find("发送信息"));
    EXPECT_LT(log.find("返回信息"), log.find("订单取消响应xml"));
}

// Each of the six senders has its own pair of captions, so each is run once against the same three
// rows.
TEST_F(SfProtocol, EverySenderLogsItsCaptionsWhileDebugging) {
    DebugOn();
    AddOrder(1, "T1");
    h.Exec(
        "insert into G_Stock_StockIN(StockINID, BillID, theCause, regDate) values(1, 'R1', '采购入库', "
        "'2026-02-01 09:30:00')");
    h.Exec("insert into G_Stock_StockOut(StockOutID, BillID, theCause) values(1, 'C1', '其他出库')");
    // Captions are compared up to the document's first characters, blanks included. Both captions
    // of SubmitStockIn have no blank after the colon, while those of the other senders have one.
    struct Case {
        const char* name;
        std::function<bool()> run;
        const char* request;  // captions as they precede the document
        const char* reply;
    };
    const std::vector<Case> cases = {
        {"SubmitTrade", [&] { return h->SubmitTrade(1); }, "订单申请请求xml: ", "订单申请响应xml: "},
        {"CancelTrade", [&] { return h->CancelTrade(1); }, "订单取消请求xml: ", "订单取消响应xml: "},
        {"SubmitStockIn", [&] { return h->SubmitStockIn(1); }, "入库单申请请求xml:", "入库单申请响应xml:"},
        {"CancelStockIn", [&] { return h->CancelStockIn(1); }, "入库单取消请求xml: ", "入库单取消响应xml: "},
        {"SubmitStockOut", [&] { return h->SubmitStockOut(1); },
         "出库单申请请求xml: ", "出库单申请响应xml: "},
        {"CancelStockOut", [&] { return h->CancelStockOut(1); },
         "出库单取消请求xml: ", "出库单取消响应xml: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log grows from case to case. Only the part written after this point is searched, so
        // an earlier sender's lines cannot satisfy a later case.
        std::size_t from = h.LogText("SFLog").size();
        // No reply is queued, so this relies on the fake's default reply being an accepted one.
        ASSERT_TRUE(c.run());
        std::string log = h.LogText("SFLog").substr(from);
        EXPECT_NE(log.find(std::string(":") + c.request + "<?xml"), std::string::npos) << log;
        EXPECT_NE(log.find(std::string(":") + c.reply + "<?xml"), std::string::npos) << log;
    }
}

// The flag rule of the reply table is checked there for SubmitTrade only. This test holds all six
// senders to it.
TEST_F(SfProtocol, EverySenderRefusesAFlagOtherThanOneAnywhereInTheReply) {
    AddOrder(1, "T1");
    h.Exec(
        "insert into G_Stock_StockIN(StockINID, BillID, theCause, regDate) values(1, 'R1', '采购入库', "
        "'2026-02-01 09:30:00')");
    h.Exec("insert into G_Stock_StockOut(StockOutID, BillID, theCause) values(1, 'C1', '其他出库')");
    // failure is the part of the box text that differs between the senders. The code and
    // description after it have one common form.
    const struct {
        const char* name;
        std::function<bool()> run;
        const char* failure;
    } cases[] = {
        {"SubmitTrade", [&] { return h->SubmitTrade(1); }, "销售订单申请失败"},
        {"CancelTrade", [&] { return h->CancelTrade(1); }, "销售单取消失败"},
        {"SubmitStockIn", [&] { return h->SubmitStockIn(1); }, "入库单申请失败"},
        {"CancelStockIn", [&] { return h->CancelStockIn(1); }, "入库单取消失败"},
        {"SubmitStockOut", [&] { return h->SubmitStockOut(1); }, "出库单申请失败"},
        {"CancelStockOut", [&] { return h->CancelStockOut(1); }, "出库单取消失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.App().boxes.clear();
        const std::size_t writes = Writes().size();
        // The first flag is 1 and the refusing one is nested, has an attribute and blanks around
        // its 0. A sender that stopped at the first flag, or looked for the exact text of a flag
        // 0, would accept this reply.
        sf.Push(
            fake::SfXml("<returnFlag>1</returnFlag><r><returnFlag kind=\"n\"> 0 </returnFlag></r>"
                        "<returnCode>E9</returnCode><returnDesc>拒绝</returnDesc>"));
        EXPECT_FALSE(c.run());
        // For CancelTrade this gives "销售单取消失败, 错误码: E9 错误描述: 拒绝".
        EXPECT_EQ(h.BoxTexts(), (Boxes{Box(std::string(c.failure) + ", 错误码: E9 错误描述: 拒绝")}));
        EXPECT_EQ(Writes().size(), writes);
    }
}

// The log shows the same six asterisks for an empty password as for a set one, so the line does
// not tell whether there is one, or how long it is.
TEST_F(SfProtocol, EmptyPasswordIsMaskedToo) {
    h.SetCfg("WMSSFPASSWORD", "");
    h.Init();
    AddOrder(1, "T1");
    ASSERT_TRUE(h->CancelTrade(1));
    EXPECT_NE(h.LogText("SFLog").find("&password=******&warehouseid="), std::string::npos);
}

// A body that is too long is not reported like a failed reply, with a box and a false result: the
// error is thrown to the caller before anything is sent.
TEST_F(SfProtocol, OverlongBodyReachesTheClientUnsent) {
    // Each Chinese character of the remark is three UTF-8 bytes, nine characters once encoded.
    std::string remark;
    // 12,000 characters at nine each make 108,000 characters in the encoded body from the remark
    // alone.
    for (int i = 0; i < 12000; ++i) remark += "备";
    AddOrder(1, "T1");
    h.Exec("update G_Trade_TradeList set CustomerRemark='" + remark + "' where TradeID=1");
    // Any exception type will do. What matters is that it leaves SubmitTrade, that no request goes
    // out and that the flag stays unset.
    EXPECT_ANY_THROW(h->SubmitTrade(1));
    EXPECT_EQ(sf.Count(), 0u);
    EXPECT_EQ(Flag(1), "null");
}

}  // namespace
}  // namespace sftest
