// The EMS reply check and the request kinds through the real plug-in and the fake service: how a reply is
// read and worded, which service each operation posts to, and each kind's refusal words.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ems/ems_fixture.h"
#include "tests/support/hostile_replies.h"
#include "tests/support/reply_cases.h"

namespace {

using emstest::EmsRequest;
using emstest::TDocument;

// Feeds the real plug-in prepared replies and checks what it makes of them: the operation's
// result, the message boxes and the posted flag. The first test runs a long table of replies
// through the order submit alone, since reading a reply is the question there. The other two run
// the stock-in, order and stock-out operations to check what differs by kind: service name, root
// element and refusal words. Answers are queued at the service before the call that is to receive
// them; without a queued answer the service accepts.
class EmsProtocol : public EmsRequest {};

// A reply ends in one of three ways. Accepted gives true and no box; refused gives false and one
// box with code and reason; unreadable, such as broken XML or two roots, gives false and no box.
TEST_F(EmsProtocol, TheReplyDecidesAndTellsWhy) {
    // Code and reason follow with nothing between them, so E12 and 仓库不存在 read "错误码: E12错误信息:
    // 仓库不存在". With neither present both labels remain.
    const std::string prefix = "订单申请失败, 错误码: ";
    // Each case holds its name, the reply body, the expected result and the expected boxes. In the
    // case without an open tag, <code> is not found because the element has an attribute. Position
    // 0 for "not found" plus the tag's six characters gives position 6 counted from 1, the "o" of
    // <response>, so the expected code starts with "onse>".
    std::vector<support::TReplyCase> cases = {
        {"success", fake::EmsReply(fake::EmsAnswer::Success), true, {}},
        {"code and reason",
         fake::EmsReply(fake::EmsAnswer::Failure, "E12", "仓库不存在"),
         false,
         {"[提示] " + prefix + "E12错误信息: 仓库不存在"}},
        {"neither", fake::EmsReply(fake::EmsAnswer::Neither), false, {"[提示] " + prefix + "错误信息: "}},
        {"success beside an error code",
         "<response><code>E1</code><success>T</success></response>",
         true,
         {}},
        // Without its open tag the code runs from where that tag would have ended at the very start.
        {"a close tag without its open tag",
         "<response><success>F</success><code kind=\"x\">E1</code><reason>busy</reason></response>",
         false,
         {"[提示] " + prefix + "onse><success>F</success><code kind=\"x\">E1错误信息: busy"}},
        // Neither a comment nor a processing instruction is the service's answer, and CDATA holds text.
        {"success inside a comment before the refusal",
         "<response><!-- <success>T</success> --><success>F</success><code>E17</code><reason>" +
             text::ToUtf8("库存不足") + "</reason></response>",
         false,
         {"[提示] " + prefix + "E17错误信息: 库存不足"}},
        {"success inside a processing instruction",
         "<response><?note <success>T</success>?><success>F</success><code>E17</code></response>",
         false,
         {"[提示] " + prefix + "E17错误信息: "}},
        {"success inside CDATA",
         "<response><m><![CDATA[<success>T</success>]]></m><success>F</success><code>E17</code></response>",
         false,
         {"[提示] " + prefix + "E17错误信息: "}},
        {"code and reason as CDATA",
         "<response><success><![CDATA[F]]></success><code><![CDATA[E17]]></code><reason><![CDATA[a<b]]>"
         "</reason></response>",
         false,
         {"[提示] " + prefix + "E17错误信息: a&lt;b"}},
        {"success as CDATA", "<response><success><![CDATA[T]]></success></response>", true, {}},
        // Every success element counts, wherever it stands and however its text is written: one that is
        // not T refuses.
        {"F before T",
         "<response><success>F</success><success>T</success><code>E17</code><reason>" +
             text::ToUtf8("库存不足") + "</reason></response>",
         false,
         {"[提示] " + prefix + "E17错误信息: 库存不足"}},
        {"a later F nested in blanks, with an attribute",
         "<response><success>T</success><r><success kind=\"x\"> F </success></r><code>E17</code></response>",
         false,
         {"[提示] " + prefix + "E17错误信息: "}},
        {"a later F as CDATA",
         "<response><success>T</success><success><![CDATA[F]]></success><code>E17</code></response>",
         false,
         {"[提示] " + prefix + "E17错误信息: "}},
        {"a later empty success",
         "<response><success>T</success><success/><code>E17</code></response>",
         false,
         {"[提示] " + prefix + "E17错误信息: "}},
        {"a later t in small letters",
         "<response><success>T</success><success>t</success><code>E17</code></response>",
         false,
         {"[提示] " + prefix + "E17错误信息: "}},
        {"every success T, one in blanks",
         "<response><success>T</success><r><success> T </success></r></response>",
         true,
         {}},
        {"success after 5 MB",
         "<response>" + support::Padded("<success>T</success>") + "</response>",
         true,
         {}},
        {"not XML", fake::EmsReply(fake::EmsAnswer::NotXml), false, {}},
        {"invalid UTF-8", "<response><success>T</success><m>成功</m></response>", false, {}},
        {"a refusal nested 100,000 levels deep",
         support::Nested(100000, "<response><success>F</success><code>E17</code></response>"),
         false,
         {}},
        {"two roots", "<a/><b/>", false, {}},
        // The transport's failure marker is the service's bytes like any other: it never words a box.
        {"the failure marker alone", support::kMarkerAlone, false, {}},
        {"the failure marker before the service's words", support::kMarkerBeforeWords, false, {}},
        {"success before a NUL byte",
         support::BeforeNul(fake::EmsReply(fake::EmsAnswer::Success)),
         false,
         {}},
        {"the failure marker beside the success word",
         "<response><success>T</success><QXError>busy</QXError></response>",
         true,
         {}},
        {"the failure marker in a refusal's reason",
         "<response><success>F</success><code>E17</code><reason><![CDATA[<QXError>busy]]></reason></"
         "response>",
         false,
         {"[提示] " + prefix + "E17错误信息: &lt;QXError&gt;busy"}},
    };
    // Under whatever root, a reply is judged by its words; an HTML page reads as one that cannot be read: no
    // box, however it is worded.
    const std::string accept = "<success>T</success>";
    // The Chinese literals here are in the client's code page and must be converted for the reply;
    // the "invalid UTF-8" case above skips that step and becomes unreadable.
    const std::string refuse =
        "<success>F</success><code>E1</code><reason>" + text::ToUtf8("拒绝") + "</reason>";
    // The same words have to give the same outcome under a different root, first accepted without
    // a box, then refused with the usual one.
    for (const support::TReplyBody& form : support::UnderOtherRoots(accept))
        cases.push_back({form.name, form.body, true, {}});
    for (const support::TReplyBody& form : support::UnderOtherRoots(refuse))
        cases.push_back({form.name, form.body, false, {"[提示] " + prefix + "E1错误信息: 拒绝"}});
    // Even a page that contains the accepting words counts as a failure, so both wordings expect
    // false and no box.
    for (const std::string& words : {accept, refuse})
        for (const support::TReplyBody& page : support::HtmlPages(words))
            cases.push_back({page.name, page.body, false, {}});
    // The cases share one order, so seed puts bWmsPost back to 0 before a case; otherwise the flag
    // left by an accepted reply could be taken for the result of the next one.
    support::RunReplyCases(h, service,
                           {.seed = [this] { h.Exec("update G_Trade_TradeList set bWmsPost=0"); },
                            .run = [this] { return h->SubmitTrade(1); },
                            .flag = [this] { return Flag("G_Trade_TradeList", "TradeID", 1); }},
                           cases);
}

TEST_F(EmsProtocol, EachOperationPostsItsService) {
    // Service and root are both listed because neither identifies the operation alone: order
    // submit and stock-out submit share the root RequestOrder but post to different services. The
    // two cancels of order and stock-out share both values.
    struct Case {
        const char* name;
        bool (IDodUvef::*operation)(std::int32_t);
        int id;
        const char* service;
        const char* root;
    } cases[] = {
        {"stock-in submit", &IDodUvef::SubmitStockIn, 1, "WmsStockInNotice", "RequestASN"},
        {"stock-in cancel", &IDodUvef::CancelStockIn, 1, "WmsInstoreCancelNotice", "RequestCancelOrder"},
        {"order submit", &IDodUvef::SubmitTrade, 1, "WmsOrderNotice", "RequestOrder"},
        {"order cancel", &IDodUvef::CancelTrade, 1, "WmsOrderCancelNotice", "RequestCancelOrder"},
        {"stock-out submit", &IDodUvef::SubmitStockOut, 1, "WmsStockOutNotice", "RequestOrder"},
        {"stock-out cancel", &IDodUvef::CancelStockOut, 1, "WmsOrderCancelNotice", "RequestCancelOrder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The inner brackets are required, as a call binds tighter than the .* operator.
        EXPECT_TRUE((h.Plugin().*c.operation)(c.id));
        // Taken within the round, so that the checks below look at the request of this operation.
        const fake::EmsRequest r = TakeRequest();
        EXPECT_EQ(r.Field("service"), c.service);
        EXPECT_TRUE(r.signOk);
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(TDocument(r.content).Root().name(), c.root);
    }
    // Checked once after the loop: six accepted operations must not have shown a box between them.
    EXPECT_TRUE(h.App().boxes.empty());
}

// Two refusals times five operations give ten calls, each of which must show exactly one box with
// its own prefix. The order submit is absent because the reply table above already checks its
// words.
TEST_F(EmsProtocol, TheFailureTextNamesTheRequestKind) {
    struct Case {
        bool (IDodUvef::*operation)(std::int32_t);
        const char* prefix;
    } cases[] = {
        {&IDodUvef::SubmitStockIn, "入库单同步接口失败, 错误码: "},
        {&IDodUvef::CancelStockIn, "入库单取消接口失败, 错误码: "},
        {&IDodUvef::CancelTrade, "订单取消接口失败, 错误码: "},
        {&IDodUvef::SubmitStockOut, "出库单同步接口失败, 错误码: "},
        {&IDodUvef::CancelStockOut, "出库单取消接口失败, 错误码: "},
    };
    const std::string reason = "<code>E9</code><reason>" + text::ToUtf8("拒绝") + "</reason>";
    // The second form has T before F: the rule that one success other than T refuses must hold for
    // these kinds too, with the same box text.
    for (const std::string& refusal :
         {fake::EmsReply(fake::EmsAnswer::Failure, "E9", "拒绝"),
          "<response><success>T</success><success>F</success>" + reason + "</response>"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.prefix) + refusal);
            // Without this the box of the previous call would still be in the list, which is
            // compared as a whole.
            h.App().boxes.clear();
            // Has to precede the call, which sends its request and reads the reply before it
            // returns.
            service.PushBody(refusal);
            EXPECT_FALSE((h.Plugin().*c.operation)(1));
            EXPECT_EQ(h.BoxTexts(),
                      (std::vector<std::string>{std::string("[提示] ") + c.prefix + "E9错误信息: 拒绝"}));
        }
    }
    // After refused submits and cancels alike, the stock-in and the stock-out must still count as
    // not posted.
    EXPECT_EQ(Flag("G_Stock_StockIN", "StockINID", 1), "0");
    EXPECT_EQ(Flag("G_Stock_StockOut", "StockOutID", 1), "0");
}

}  // namespace
