// The HT protocol: the form body (the partner sign over the raw values, the encoded fields in their order,
// and the key that never travels) and the reply check, seen through the sales-order submit and cancel.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <string>
#include <vector>

#include "ht/protocol.h"
#include "platform/text/text.h"
#include "tests/ht/ht_fixture.h"
#include "tests/support/fake_http.h"
#include "tests/support/hostile_replies.h"
#include "tests/support/reply_cases.h"
#include "tests/support/transport_cases.h"

namespace {

using fake::HtAnswer;
using httest::HtClient;

// Checks the exchange from both ends. The fixture tests call SubmitTrade and CancelTrade on the
// client against a fake service, then compare the result, the message boxes, the order's flag and
// at times the log or the database writes. The body tests need no client: they call
// ht::BuildSignedRequest through Build() and compare the form text with a sign computed separately
// by OtherMd5(). Settings reach the client through Init(), so a test that changes the address or
// the key calls Init() again before it submits.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Adds nothing to HtClient but a suite name. The body tests further down use another suite name
// because GoogleTest does not allow TEST and TEST_F to share one.
class HtProtocol : public HtClient {};

// Acceptance means that no flag fails, not that a SUCCESS flag is present: a reply without any
// flag passes, while PARTIAL_FAILURES refuses because the word is looked for inside the flag's
// text.
TEST_F(HtProtocol, TheReplyDecidesTheSubmit) {
    // Each case holds a name, the reply body, the expected result of the submit and the expected
    // boxes. The place of the failing flag picks the wording: outside bizData the box shows the
    // code alone (E100, without 库存不足), inside it the code and the description (E200 and 库存不足), the
    // description staying blank when the reply has none. A reply that cannot be read, such as an
    // empty body or one with two roots, expects false and an empty box list.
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
    // Under whatever root, a reply is judged by its words: without a failing flag it accepts. An HTML page
    // reads as one that cannot be read, however it is worded.
    const std::string refuse = "<flag>FAILURE</flag><errorCode>E1</errorCode>";
    // The description goes through ToUtf8 because a reply must be UTF-8 to be read; the case
    // "invalid UTF-8" above shows the same kind of literal refused when it is put in unconverted.
    const std::string refuseInside =
        "<flag>SUCCESS</flag><bizData><r><flag>FAILURE</flag><errorCode>E2</errorCode>"
        "<errorDescription>" +
        text::ToUtf8("缺货") + "</errorDescription></r></bizData>";
    // Both texts lack a failing flag, the second lacks a flag altogether, and both must be
    // accepted under each of the other roots. The std::string wrappers give the braced list one
    // element type, which the loop needs.
    for (const std::string& words : {std::string("<flag>SUCCESS</flag>"), std::string("<code>0</code>")})
        for (const support::TReplyBody& form : support::UnderOtherRoots(words))
            cases.push_back({form.name, form.body, true, {}});
    // The outer refusal keeps its code-only box under a foreign root.
    for (const support::TReplyBody& form : support::UnderOtherRoots(refuse))
        cases.push_back({form.name, form.body, false, {"[提示] 销售订单申请失败, 错误信息: E1"}});
    // The same roots around a refusal inside bizData must still give the code and the description,
    // so bizData is recognised whatever the root is called.
    for (const support::TReplyBody& form : support::UnderOtherRoots(refuseInside))
        cases.push_back({form.name, form.body, false, {"[提示] 销售订单申请失败, 错误码: E2错误信息: 缺货"}});
    // An HTML page is refused even with a SUCCESS flag in it, and with a FAILURE flag it must not
    // borrow the refusal's box: both texts expect false and an empty box list.
    for (const std::string& words : {std::string("<flag>SUCCESS</flag>"), refuse})
        for (const support::TReplyBody& page : support::HtmlPages(words))
            cases.push_back({page.name, page.body, false, {}});
    // The lambdas capture the fixture, so they see its state at the moment the runner calls them.
    // The request check asks for a good sign in the submit's request, apart from what the reply
    // says.
    support::RunReplyCases(h, service,
                           {.seed = [this] { httest::SeedOrder(h); },
                            .run = [this] { return h->SubmitTrade(1); },
                            .flag = [this] { return Flag(); },
                            .checkRequest = [this] { EXPECT_TRUE(service.Last().signOk); }},
                           cases);
}

// Starts from bWmsPost=1, the opposite of the submit cases, so refusedFlag must be "1" for the
// flag a refusal leaves. The split is the submit's: E9 alone for an outer refusal, E9 with 已发货 for
// one inside bizData.
TEST_F(HtProtocol, TheCancelHasItsOwnWords) {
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

TEST_F(HtProtocol, AServiceThatCannotBeReachedGivesTheTransportMessage) {
    // The address and the ini file are both written before Init(), so the client starts with the
    // two of them in place.
    h.SetCfg("WMSHTURL", "http://127.0.0.1:" + std::to_string(fake::ClosedPort()) + "/ht/api");
    h.WriteIni("[Default]\r\nIsDebug=1\r\n");
    h.Init();

    EXPECT_FALSE(h->SubmitTrade(1));
    EXPECT_FALSE(h->CancelTrade(1));

    // One box for each call, in the same words: a transport failure is not worded as a refused
    // submit or a refused cancel.
    EXPECT_EQ(h.BoxTexts(),
              (std::vector<std::string>{"[提示] 获取接口发生异常！", "[提示] 获取接口发生异常！"}));
    // Neither failed call may mark the order as submitted.
    EXPECT_EQ(Flag(), "0");
    const std::string log = h.LogText("HTLog");
    // The log keeps the marker <QXError> in front of the message, while the box shows the message
    // without it. The submit and the cancel each log under their own heading.
    EXPECT_NE(log.find("订单申请响应xml:<QXError>获取接口发生异常！\r\n"), std::string::npos);
    EXPECT_NE(log.find("订单取消响应xml:<QXError>获取接口发生异常！\r\n"), std::string::npos);
}

TEST_F(HtProtocol, AnAddressThatIsNotHttpIsATransportFailure) {
    // Built from a success reply and the fake service's own port, so that an address followed by
    // mistake could meet an accepting answer and show up in the checks below.
    const support::NonHttpAddresses addresses(fake::HtReply(fake::HtAnswer::Success), service.Http().Port());
    for (const support::NonHttpAddresses::Case& c : addresses.Cases()) {
        SCOPED_TRACE(c.name);
        h.SetCfg("WMSHTURL", c.url);
        // Repeated for each case, since the address has just changed.
        h.Init();
        // The boxes pile up over the loop; without clearing them the second case would find two
        // messages where one is expected.
        h.App().boxes.clear();
        // The number of statements so far marks the start of this case, so that WritesSince leaves
        // out what ran before the submit.
        const std::size_t before = h.Db().Statements().size();

        EXPECT_FALSE(h->SubmitTrade(1));
        EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{"[提示] 获取接口发生异常！"});
        EXPECT_EQ(Flag(), "0");
        // A transport failure must leave the database untouched, not merely leave the flag at its
        // old value.
        EXPECT_EQ(support::WritesSince(h.Db(), before), std::vector<std::string>{});
        // The count runs over the whole loop, so 0 here means that no case so far has reached the
        // service.
        EXPECT_EQ(service.Count(), 0u);
    }
}

TEST_F(HtProtocol, ARequestWithAWrongSignIsRefusedByTheService) {
    // Changes the key on the client's side alone, so the sign it computes no longer matches the
    // service's. GoogleTest builds a new fixture for each test, so the wrong key does not carry
    // over.
    h.SetCfg("WMSHTPartnerKey", "not the key");
    h.Init();
    EXPECT_FALSE(h->SubmitTrade(1));
    // ASSERT rather than EXPECT: the next line indexes the first request and must not run on an
    // empty list. The request does go out; it is the service that turns it down.
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_FALSE(service.Requests()[0].signOk);
    // SIGN_ERROR arrives as an outer refusal, hence the wording with the code alone.
    EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{"[提示] 销售订单申请失败, 错误信息: SIGN_ERROR"});
}

// An MD5 that is not the one under test.
std::string OtherMd5(const std::string& bytes) {
    // The length is passed explicitly, so the digest covers the bytes of the string even past a
    // NUL. toHex() writes 32 lower-case digits, the form the sign is compared in.
    return QCryptographicHash::hash(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

// Default arguments for a request. A test changes just the field it is about; bizData and
// notifyUrl start empty.
struct Inputs {
    std::string partnerId = "P-100", partnerKey = "KEY-9f3", bizData, serviceType = "SyncSalesOrderInfo",
                msgType = "asyn", msgId = "42", serviceVersion = "1.0", notifyUrl;
};

// The eight arguments are passed by position and are all strings, so two swapped ones would still
// compile; keep this order in step with BuildSignedRequest.
std::string Build(const Inputs& in) {
    return ht::BuildSignedRequest(in.partnerId, in.partnerKey, in.bizData, in.serviceType, in.msgType,
                                  in.msgId, in.serviceVersion, in.notifyUrl);
}

// Returns the first field of that name with its value still percent-encoded, as the expectations
// below show.
std::string FieldOf(const std::string& body, const std::string& name) {
    for (const auto& [n, v] : fake::ParseForm(body))
        if (n == name) return v;
    // Tells a missing field from one that is present but empty, as notifyUrl is by default.
    return "<none>";
}

TEST(HtProtocolBody, SignsTheRawValuesAndSendsThemEncodedInItsOwnOrder) {
    Inputs in;
    in.bizData = "<a>x y\tz</a>";
    // The sign covers the values before encoding, tab included, in an order of its own: partnerId
    // first, the key third, and notifyUrl at the end although it is empty.
    const std::string sign = OtherMd5(
        "partnerId=P-100&bizData=<a>x y\tz</a>&partnerKey=KEY-9f3&msgId=42&msgType=asyn"
        "&serviceType=SyncSalesOrderInfo&serviceVersion=1.0&notifyUrl=");
    // In the body the blank and the tab both become a plus sign, the dot of 1.0 becomes %2E and
    // the hyphen of P-100 becomes %2D. The fields stand in another order than in the signed text,
    // with the sign last.
    EXPECT_EQ(Build(in),
              "bizData=%3Ca%3Ex+y+z%3C%2Fa%3E&msgType=asyn&serviceType=SyncSalesOrderInfo&msgId=42"
              "&notifyUrl=&serviceVersion=1%2E0&partnerId=P%2D100&sign=" +
                  sign);
}

TEST(HtProtocolBody, DropsCrLfPairsButKeepsLoneLineBreaks) {
    Inputs withBreaks, without;
    // Of "2\r\r\n" the first \r is not followed by \n and stays, while the pair after it goes,
    // which leaves "2\r". The pairs after the declaration and at the end go too.
    withBreaks.bizData = "<?xml version=\"1.0\"?>\r\n<a>1\n2\r\r\n</a>\r\n";
    without.bizData = "<?xml version=\"1.0\"?><a>1\n2\r</a>";
    const std::string body = Build(withBreaks);
    EXPECT_EQ(body, Build(without));
    // The lone \n and \r that were kept travel as plus signs, so 1\n2\r becomes 1+2+.
    EXPECT_EQ(FieldOf(body, "bizData"), "%3C%3Fxml+version%3D%221%2E0%22%3F%3E%3Ca%3E1+2+%3C%2Fa%3E");
    // The sign is taken after the pairs are dropped but before encoding, so it holds the lone
    // breaks as raw bytes. Signing the text as it came in would give another digest.
    EXPECT_EQ(
        FieldOf(body, "sign"),
        OtherMd5("partnerId=P-100&bizData=<?xml version=\"1.0\"?><a>1\n2\r</a>&partnerKey=KEY-9f3&msgId=42"
                 "&msgType=asyn&serviceType=SyncSalesOrderInfo&serviceVersion=1.0&notifyUrl="));
}

TEST(HtProtocolBody, TheKeyEntersTheSignOnly) {
    Inputs in, otherKey;
    // The two inputs differ in the key alone, so a difference between the bodies must come from
    // it.
    in.bizData = otherKey.bizData = text::ToUtf8("<a>中</a>");
    otherKey.partnerKey = "another key";
    const std::string body = Build(in), other = Build(otherKey);

    std::vector<std::string> names;
    for (const auto& field : fake::ParseForm(body)) names.push_back(field.first);
    // Comparing the whole list pins the order and also shows that no extra field slips in.
    EXPECT_EQ(names, (std::vector<std::string>{"bizData", "msgType", "serviceType", "msgId", "notifyUrl",
                                               "serviceVersion", "partnerId", "sign"}));
    // KEY begins the default key and occurs in no other input, so finding it would mean that the
    // key's value had leaked into the body.
    EXPECT_EQ(body.find("KEY"), std::string::npos);
    EXPECT_EQ(body.find("partnerKey"), std::string::npos);
    EXPECT_NE(body.find("&notifyUrl=&serviceVersion=1%2E0&"), std::string::npos);
    // Each byte of a UTF-8 character travels as its own escape.
    EXPECT_EQ(FieldOf(body, "bizData"), "%3Ca%3E%E4%B8%AD%3C%2Fa%3E");

    const std::string sign = FieldOf(body, "sign");
    EXPECT_EQ(sign.size(), 32u);
    EXPECT_EQ(sign, text::LowerCase(sign));
    EXPECT_NE(sign, FieldOf(other, "sign"));
    // Up to the sign the two bodies are identical: another key changes the sign and nothing else.
    EXPECT_EQ(body.substr(0, body.find("&sign=")), other.substr(0, other.find("&sign=")));
    EXPECT_EQ(body, Build(in)) << "the same inputs give the same body";
}

// The limit is on the encoded size. One '<' becomes the three bytes %3C, so 33,333 of them make
// 99,999 bytes and are built, while one more makes 100,002 and throws.
TEST(HtProtocolBody, AnOverlongDocumentIsNotBuilt) {
    Inputs in;
    in.bizData = std::string(33334, '<');  // 100,002 encoded bytes
    EXPECT_ANY_THROW(Build(in));
    in.bizData = std::string(33333, '<');
    EXPECT_NO_THROW(Build(in));
}

}  // namespace
