// Replies under roots the fake services never send, through every plug-in: a service names its reply's
// document element as it likes, so the submit, the cancel and the stock-in submit judge a reply by the
// provider's words alone, accepting and refusing (with the refusal's box) under any root as under the fakes'
// own. An HTML or XHTML page accepts nothing, whatever words it holds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/text.h"
#include "tests/support/built_fixtures.h"
#include "tests/support/hostile_replies.h"
#include "tests/support/profiles.h"

namespace {

using Texts = std::vector<std::string>;

// What one operation shows after an acceptance and after a refusal with code E1 and description 拒绝.
struct TBoxes {
    Texts accepted;
    Texts refused;
};

// What only the provider knows: its words, its boxes, and how it tells a reply it cannot read.
struct TWords {
    const char* plugin;
    std::string accept;  // the words of an acceptance (UTF-8)
    std::string refuse;  // the words of a refusal with code E1 and description 拒绝 (UTF-8)
    TBoxes trade, cancel, stockIn;
    Texts unread;  // the boxes of a reply that cannot be read
};

// The operations, on order 1 and stock-in bill 1, not yet submitted.
struct TOperation {
    const char* name;
    bool (IDodUvef::*run)(std::int32_t);
    TBoxes TWords::*boxes;
    const char* flagSql;
    const char* acceptedFlag;
};

const std::string kRefusalWords = text::ToUtf8("拒绝");

std::vector<TWords> Words() {
    const auto box = [](const std::string& text) { return Texts{"[提示] " + text}; };
    const std::string& no = kRefusalWords;
    return {
        {"WmsLinkSF",
         "<returnFlag>1</returnFlag>",
         "<returnFlag>0</returnFlag><returnCode>E1</returnCode><returnDesc>" + no + "</returnDesc>",
         {{}, box("销售订单申请失败, 错误码: E1 错误描述: 拒绝")},
         {box("销售单T1取消成功"), box("销售单取消失败, 错误码: E1 错误描述: 拒绝")},
         {{}, box("入库单申请失败, 错误码: E1 错误描述: 拒绝")},
         {}},
        {"WmsLinkHT",
         "<flag>SUCCESS</flag>",
         "<flag>FAILURE</flag><errorCode>E1</errorCode><errorDescription>" + no + "</errorDescription>",
         {{}, box("销售订单申请失败, 错误信息: E1")},
         {{}, box("订单取消接口失败, 错误信息: E1")},
         {{}, box("入库单同步接口失败, 错误信息: E1")},
         {}},
        {"WmsLinkEMS",
         "<success>T</success>",
         "<success>F</success><code>E1</code><reason>" + no + "</reason>",
         {{}, box("订单申请失败, 错误码: E1错误信息: 拒绝")},
         {{}, box("订单取消接口失败, 错误码: E1错误信息: 拒绝")},
         {{}, box("入库单同步接口失败, 错误码: E1错误信息: 拒绝")},
         {}},
        {"WmsLinkTTX",
         "<Success>true</Success>",
         "<Success>false</Success><Code>E1</Code><Description>" + no + "</Description>",
         {{}, box("订单同步接口失败, 错误码: E1, 错误信息: 拒绝")},
         {{}, box("订单取消接口失败, 错误码: E1, 错误信息: 拒绝")},
         {{}, box("入库单同步接口失败,错误码: E1,错误信息: 拒绝")},
         box("异常：返回的信息不是有效的 XML 文档")},
    };
}

const TOperation kOperations[] = {
    {"SubmitTrade", &IDodUvef::SubmitTrade, &TWords::trade,
     "select bWmsPost from G_Trade_TradeList where TradeID=1", "1"},
    {"CancelTrade", &IDodUvef::CancelTrade, &TWords::cancel,
     "select bWmsPost from G_Trade_TradeList where TradeID=1", "2"},
    {"SubmitStockIn", &IDodUvef::SubmitStockIn, &TWords::stockIn,
     "select bWmsPost from G_Stock_StockIN where StockINID=1", "1"},
};

// What the operation made of one reply.
struct TSeen {
    bool result;
    Texts boxes;
    std::string flag;
    bool operator==(const TSeen&) const = default;
};

void PrintTo(const TSeen& seen, std::ostream* out) {
    *out << (seen.result ? "true" : "false") << ", flag " << seen.flag << ", boxes " << seen.boxes.size();
    for (const std::string& box : seen.boxes) *out << " [" << box << "]";
}

TEST(ReplyRoots, EveryProviderJudgesByItsWordsUnderAnyRootAndNeverByAnHtmlPage) {
    const std::vector<TWords> providers = Words();
    support::ExpectEveryProvider(
        providers, [](const TWords& w) { return w.plugin; }, "the providers' words");
    support::TFakes fakes;
    for (const TWords& w : providers) {
        const support::TProfile& profile = support::Profile(w.plugin);
        support::TFake& service = fakes.Of(w.plugin);
        for (const TOperation& op : kOperations) {
            // Each reply on a fresh client whose order and bill are as seeded, none submitted.
            const auto run = [&](const std::string& body) {
                support::PluginHost h(w.plugin);
                fakes.Prepare(h, w.plugin);
                if (profile.seedStockIn) profile.seedStockIn(h);
                h.Exec("update G_Trade_TradeList set bWmsPost=0; update G_Stock_StockIN set bWmsPost=0");
                h.Init();
                const size_t before = service.Count();
                service.Push(fake::Answer(200, body));
                TSeen seen{(h.Plugin().*op.run)(1), h.BoxTexts(), h.Scalar(op.flagSql)};
                EXPECT_EQ(service.Count() - before, 1u) << "one request";
                EXPECT_EQ(h.Db().OpenHandles(), 0);
                return seen;
            };
            const TBoxes& boxes = w.*op.boxes;
            const TSeen accepted{true, boxes.accepted, op.acceptedFlag};
            const TSeen refused{false, boxes.refused, "0"};
            const TSeen unread{false, w.unread, "0"};
            for (const support::TReplyBody& form : support::UnderOtherRoots(w.accept)) {
                SCOPED_TRACE(std::string(w.plugin) + " " + op.name + ", an acceptance " + form.name);
                EXPECT_EQ(run(form.body), accepted);
            }
            for (const support::TReplyBody& form : support::UnderOtherRoots(w.refuse)) {
                SCOPED_TRACE(std::string(w.plugin) + " " + op.name + ", a refusal " + form.name);
                EXPECT_EQ(run(form.body), refused);
            }
            for (const std::string& words : {w.accept, w.refuse})
                for (const support::TReplyBody& page : support::HtmlPages(words)) {
                    SCOPED_TRACE(std::string(w.plugin) + " " + op.name + ", " + page.name + ": " + words);
                    EXPECT_EQ(run(page.body), unread);
                }
        }
    }
}

}  // namespace
