// The HT reply check, seen through the sales-order submit and cancel: result, boxes and the order's flag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ht/ht_fixture.h"
#include "tests/support/hostile_replies.h"
#include "tests/support/reply_cases.h"
#include "tests/support/transport_cases.h"

namespace {

using fake::HtAnswer;
using httest::HtClient;

// Feeds the client a table of service replies and checks how each one ends: the result of the
// call, the boxes shown and the order's flag. Submit and cancel go through the same runner,
// support::RunReplyCases, and differ in their seed, their call and their wording. The remaining
// tests cover what happens around a reply: no connection, an address that is not HTTP, and a sign
// the service does not accept. They change a setting and call Init() before using the client, in
// that order.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Shares its name with the function fake::HtReply, so calls to the function must keep the fake::
// in front; a bare HtReply here means this class.
class HtReply : public HtClient {};

// A submit succeeds when the reply can be read and no flag in it fails. A missing flag therefore
// accepts, and an errorCode beside a SUCCESS flag (W1) does not refuse.
TEST_F(HtReply, TheReplyDecidesTheSubmit) {
    // Each case holds a name, the reply body, the expected result and the expected boxes. A
    // failing flag outside bizData gives 错误信息 with the code alone, so 库存不足 is not shown for E100;
    // one inside gives 错误码 with the code, then the description. With failing flags outside and
    // success inside (E500) the outer one decides. Inside CDATA, &amp; is plain text and reaches
    // the box as it is. Unreadable replies expect false and an empty box list, so they are told
    // apart from refusals.
    std::vector<support::TReplyCase> cases = {
        {"success", fake::HtReply(HtAnswer::Success), true, {}},
        {"outer refusal shows the code only",
         fake::HtReply(HtAnswer::Failure, "E100", "库存不足"),
         false,
         {"[提示] 销售订单申请失败, 错误信息: E100"}},
        {"refusal inside bizData, percent-encoded",
         fake::HtReply(HtAnswer::BizFailureEncoded, "E200", "库存不足"),
         false,
         {"[提示] 销售订单申请失败, 错误码: E200错误信息: 库存不足"}},
        // Plain bizData is a system text already: it is kept as it is, also where some of its bytes read
        // as UTF-8 (in "库存不足，请补货" several do).
        {"refusal inside bizData, plain Chinese",
         fake::HtReply(HtAnswer::BizFailureRaw, "S08", "库存不足，请补货"),
         false,
         {"[提示] 销售订单申请失败, 错误码: S08错误信息: 库存不足，请补货"}},
        {"a plus sign in the reply reads as a blank",
         fake::HtReply(HtAnswer::BizFailureRaw, "E301", "库存+不足"),
         false,
         {"[提示] 销售订单申请失败, 错误码: E301错误信息: 库存 不足"}},
        {"refusal inside bizData without a description",

         kDeclaration +
             "<response><flag>SUCCESS</flag><bizData><r><flag>FAILURE</flag><errorCode>E400</errorCode>"
             "</r></bizData></response>",
         false,
         {"[提示] 销售订单申请失败, 错误码: E400错误信息: "}},
        {"outer refusal whatever bizData holds",

         kDeclaration +
             "<response><flag>FAILURE</flag><errorCode>E500</errorCode><bizData><r><flag>SUCCESS</flag>"
             "</r></bizData></response>",
         false,
         {"[提示] 销售订单申请失败, 错误信息: E500"}},
        {"a flag holding FAILURE inside a longer word",
         "<response><flag>PARTIAL_FAILURES</flag><errorCode>E600</errorCode></response>",
         false,
         {"[提示] 销售订单申请失败, 错误信息: E600"}},
        // Every flag counts, wherever it stands and however its text is written; FAILURE in any letter case
        // refuses, inside bizData with the business refusal's words.
        {"a later flag FAILURE",
         "<response><flag>SUCCESS</flag><flag>FAILURE</flag><errorCode>E9</errorCode></response>",
         false,
         {"[提示] 销售订单申请失败, 错误信息: E9"}},
        {"a nested flag FAILURE with an attribute, as CDATA",

         "<response><flag>SUCCESS</flag><r><flag kind=\"x\"><![CDATA[FAILURE]]></flag></r>"
         "<errorCode>E9</errorCode></response>",
         false,
         {"[提示] 销售订单申请失败, 错误信息: E9"}},
        {"a flag failure in small letters",
         "<response><flag>failure</flag><errorCode>E9</errorCode></response>",
         false,
         {"[提示] 销售订单申请失败, 错误信息: E9"}},
        {"a later flag FAILURE inside bizData, in blanks",

         "<response><flag>SUCCESS</flag><bizData><r><flag>SUCCESS</flag><flag> FAILURE </flag>"
         "<errorCode>E9</errorCode><errorDescription>bin</errorDescription></r></bizData></response>",
         false,
         {"[提示] 销售订单申请失败, 错误码: E9错误信息: bin"}},
        {"bizData of several elements with a flag failure",

         "<response><flag>SUCCESS</flag><bizData><flag>SUCCESS</flag><flag>failure</flag>"
         "<errorCode>E9</errorCode></bizData></response>",
         false,
         {"[提示] 销售订单申请失败, 错误码: E9错误信息: "}},
        {"a flag FAILURE with an attribute inside bizData as CDATA",

         "<response><flag>SUCCESS</flag><bizData><![CDATA[<r><flag kind=\"x\">FAILURE</flag>"
         "<errorCode>E802</errorCode></r>]]></bizData></response>",
         false,
         {"[提示] 销售订单申请失败, 错误码: E802错误信息: "}},
        {"every flag SUCCESS, one in blanks",

         "<response><flag>SUCCESS</flag><bizData><r><flag> SUCCESS </flag></r></bizData></response>",
         true,
         {}},
        {"no flag at all", "<response><result>ok</result></response>", true, {}},
        {"success flag with a code inside bizData",

         "<response><flag>SUCCESS</flag><bizData><r><errorCode>W1</errorCode></r></bizData></"
         "response>",
         true,
         {}},
        {"refusal after 5 MB",
         "<response>" + support::Padded("<flag>FAILURE</flag><errorCode>E700</errorCode>") + "</response>",
         false,
         {"[提示] 销售订单申请失败, 错误信息: E700"}},
        // Neither a comment nor a processing instruction is the service's answer, and CDATA holds text; a
        // business document sent as a text, in CDATA or escaped, is read as the document.
        {"success flag inside a comment before the refusal",

         "<response><!-- <flag>SUCCESS</flag> --><flag>FAILURE</flag><errorCode>E9</errorCode>"
         "</response>",
         false,
         {"[提示] 销售订单申请失败, 错误信息: E9"}},
        {"success flag inside a processing instruction before the refusal",

         "<response><?note <flag>SUCCESS</flag>?><flag>FAILURE</flag><errorCode>E9</errorCode>"
         "</response>",
         false,
         {"[提示] 销售订单申请失败, 错误信息: E9"}},
        {"success flag inside CDATA before the refusal",

         "<response><m><![CDATA[<flag>SUCCESS</flag>]]></m><flag>FAILURE</flag>"
         "<errorCode>E9</errorCode></response>",
         false,
         {"[提示] 销售订单申请失败, 错误信息: E9"}},
        {"refusal inside bizData as CDATA",

         "<response><flag>SUCCESS</flag><bizData><![CDATA[<r><flag>FAILURE</flag><errorCode>E800"
         "</errorCode><errorDescription>stock &amp; bin</errorDescription></r>]]></bizData>"
         "</response>",
         false,
         {"[提示] 销售订单申请失败, 错误码: E800错误信息: stock &amp; bin"}},
        {"refusal inside bizData as escaped text",

         "<response><flag>SUCCESS</flag><bizData>&lt;r&gt;&lt;flag&gt;FAILURE&lt;/flag&gt;"
         "&lt;errorCode&gt;E801&lt;/errorCode&gt;&lt;/r&gt;</bizData></response>",
         false,
         {"[提示] 销售订单申请失败, 错误码: E801错误信息: "}},
        {"not XML", fake::HtReply(HtAnswer::NotXml), false, {}},
        {"invalid UTF-8", "<response><flag>SUCCESS</flag><m>成功</m></response>", false, {}},
        {"a refusal nested 100,000 levels deep",
         support::Nested(100000, "<response><flag>FAILURE</flag><errorCode>E1</errorCode></response>"),
         false,
         {}},
        {"empty body", "", false, {}},
        {"two root elements", "<a/><flag>SUCCESS</flag>", false, {}},
        // The transport's failure marker is the service's bytes like any other: it never words a box.
        {"the failure marker alone", support::kMarkerAlone, false, {}},
        {"the failure marker before the service's words", support::kMarkerBeforeWords, false, {}},
        {"success before a NUL byte", support::BeforeNul(fake::HtReply(HtAnswer::Success)), false, {}},
        {"the failure marker beside a success flag",
         "<response><flag>SUCCESS</flag><QXError>busy</QXError></response>",
         true,
         {}},
        {"the failure marker percent-encoded in a refusal",
         "<response><flag>FAILURE</flag><errorCode>E9%3CQXError%3Ebusy</errorCode></response>",
         false,
         {"[提示] 销售订单申请失败, 错误信息: E9<QXError>busy"}},
    };
    // A page that is not the service's reply reads as one that cannot be read, however it is worded.
    for (const support::TForeignPage& page : support::ForeignPages("response", "<flag>SUCCESS</flag>"))
        cases.push_back({page.name, page.body, false, {}});
    // The order is seeded through the fixture and submitted as trade 1. The lambdas capture the
    // fixture, so they read its state when the runner calls them, and the request check asks for a
    // good sign in the submit's request.
    support::RunReplyCases(h, service,
                           {.seed = [this] { httest::SeedOrder(h); },
                            .run = [this] { return h->SubmitTrade(1); },
                            .flag = [this] { return Flag(); },
                            .checkRequest = [this] { EXPECT_TRUE(service.Last().signOk); }},
                           cases);
}

// The seed sets bWmsPost to 1 first, so that a refusal can be seen to leave it alone; refusedFlag
// tells the runner to expect "1" then. An outer refusal shows E9 alone, one inside bizData adds
// 已发货, both under the cancel's own heading.
TEST_F(HtReply, TheCancelHasItsOwnWords) {
    // A refused cancel leaves the order submitted.
    support::RunReplyCases(h, service,
                           {.seed = [this] { h.Exec("update G_Trade_TradeList set bWmsPost=1"); },
                            .run = [this] { return h->CancelTrade(1); },
                            .flag = [this] { return Flag(); },
                            .refusedFlag = "1"},
                           {
                               {"outer refusal",
                                fake::HtReply(HtAnswer::Failure, "E9", "已发货"),
                                false,
                                {"[提示] 订单取消接口失败, 错误信息: E9"}},
                               {"refusal inside bizData",
                                fake::HtReply(HtAnswer::BizFailureEncoded, "E9", "已发货"),
                                false,
                                {"[提示] 订单取消接口失败, 错误码: E9错误信息: 已发货"}},
                           });
}

TEST_F(HtReply, AServiceThatCannotBeReachedGivesTheTransportMessage) {
    // The new address has to be set before Init(), as does the ini file below, so the client
    // starts with both.
    h.SetCfg("WMSHTURL", "http://127.0.0.1:" + std::to_string(fake::ClosedPort()) + "/ht/api");
    h.WriteIni("[Default]\r\nIsDebug=1\r\n");
    h.Init();

    // Both calls must report failure, and the checks below look at the two of them together.
    EXPECT_FALSE(h->SubmitTrade(1));
    EXPECT_FALSE(h->CancelTrade(1));

    // Two calls, two boxes, in this order and in the same words: the text names the transport and
    // neither the submit nor the cancel.
    EXPECT_EQ(h.BoxTexts(),
              (std::vector<std::string>{"[提示] 获取接口发生异常！", "[提示] 获取接口发生异常！"}));
    // The order was never accepted, so its flag stays at 0 after both calls.
    EXPECT_EQ(Flag(), "0");
    const std::string log = h.LogText("HTLog");
    // In the log the message stands behind the marker <QXError>, which the box leaves out. The
    // heading tells the submit's entry from the cancel's.
    EXPECT_NE(log.find("订单申请响应xml:<QXError>获取接口发生异常！\r\n"), std::string::npos);
    EXPECT_NE(log.find("订单取消响应xml:<QXError>获取接口发生异常！\r\n"), std::string::npos);
}

TEST_F(HtReply, AnAddressThatIsNotHttpIsATransportFailure) {
    // The addresses are made from a success reply and the port the fake service listens on, so
    // following one of them by mistake could look like an accepted submit instead of failing
    // quietly.
    const support::NonHttpAddresses addresses(fake::HtReply(fake::HtAnswer::Success), service.Http().Port());
    for (const support::NonHttpAddresses::Case& c : addresses.Cases()) {
        SCOPED_TRACE(c.name);
        h.SetCfg("WMSHTURL", c.url);
        // The client is set up anew in each round, because the address differs from case to case.
        h.Init();
        // Boxes add up over the rounds; the exact comparison below needs a list that starts empty.
        h.App().boxes.clear();
        // Marks where this round starts among the statements, so that earlier ones are not taken
        // for writes of this submit.
        const std::size_t before = h.Db().Statements().size();

        EXPECT_FALSE(h->SubmitTrade(1));
        EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{"[提示] 获取接口发生异常！"});
        EXPECT_EQ(Flag(), "0");
        // No write at all is allowed after a transport failure, which is stricter than the flag
        // check before it.
        EXPECT_EQ(support::WritesSince(h.Db(), before), std::vector<std::string>{});
        // The service is never asked in any round, so the failure comes from the client's side.
        EXPECT_EQ(service.Count(), 0u);
    }
}

TEST_F(HtReply, ARequestWithAWrongSignIsRefusedByTheService) {
    // The service keeps its own key, so the client now signs with one that does not match. The
    // change ends with this test, since GoogleTest gives each test a fresh fixture.
    h.SetCfg("WMSHTPartnerKey", "not the key");
    h.Init();
    EXPECT_FALSE(h->SubmitTrade(1));
    // Stops the test here when the request is missing, as the next line reads the first element.
    // Exactly one request also means that the refused submit is not repeated.
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_FALSE(service.Requests()[0].signOk);
    // The service's refusal carries the code SIGN_ERROR outside bizData, so the box has the outer
    // wording.
    EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{"[提示] 销售订单申请失败, 错误信息: SIGN_ERROR"});
}

}  // namespace
