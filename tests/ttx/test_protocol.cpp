// The TTX replies as the senders read them, through the real plug-in: every kind of reply with the refusal
// texts of each sender, and a false Success anywhere refusing.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/text.h"
#include "tests/support/hostile_replies.h"
#include "tests/support/reply_cases.h"
#include "tests/ttx/ttx_fixture.h"

namespace {

using ttxtest::TtxClient;

class TtxProtocol : public TtxClient {};

// The reply table of the senders, on the stock-in submit (its refusal has no blanks after the commas) and
// the order submit (one blank after each).
TEST_F(TtxProtocol, TheSendersReadEveryKindOfReply) {
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const std::vector<support::TReplyCase> stockInCases = {
        {"stock-in refusal",
         fake::TtxRefusal("E01", "仓库不存在"),
         false,
         {"[提示] 入库单同步接口失败,错误码: E01,错误信息: 仓库不存在"}},
        {"refusal with blanks",
         decl + "<Response><Success> false </Success><Description>" + text::ToUtf8("重复") +
             "</Description></Response>",
         false,
         {"[提示] 入库单同步接口失败,错误码: ,错误信息: 重复"}},
        // CDATA holds text.
        {"code and description as CDATA",
         "<Response><Success>false</Success><Code><![CDATA[E6]]></Code><Description><![CDATA[a<b]]>"
         "</Description></Response>",
         false,
         {"[提示] 入库单同步接口失败,错误码: E6,错误信息: a&lt;b"}},
        {"a refusal nested 100,000 levels deep",
         support::Nested(100000, "<Response><Success>false</Success><Code>E01</Code></Response>"),
         false,
         {"[提示] 异常：返回的信息不是有效的 XML 文档"}},
    };
    std::vector<support::TReplyCase> orderCases = {
        {"success", fake::TtxSuccess(), true, {}},
        {"no Success element", decl + "<Response><Code>0</Code></Response>", true, {}},
        {"order refusal",
         fake::TtxRefusal("E02", "货品不存在"),
         false,
         {"[提示] 订单同步接口失败, 错误码: E02, 错误信息: 货品不存在"}},
        {"refusal without code and description",
         decl + "<Response><Success>false</Success></Response>",
         false,
         {"[提示] 订单同步接口失败, 错误码: , 错误信息: "}},
        {"refusal spelt False",
         decl + "<Response><Success>False</Success><Code>E3</Code></Response>",
         false,
         {"[提示] 订单同步接口失败, 错误码: E3, 错误信息: "}},
        {"refusal after 5 MB",
         decl + "<Response>" + support::Padded("<Success>false</Success><Code>E4</Code>") + "</Response>",
         false,
         {"[提示] 订单同步接口失败, 错误码: E4, 错误信息: "}},
        // Neither a comment nor a processing instruction is the service's answer.
        {"code and description inside a comment before the refusal's",
         "<Response><!-- <Code>OK</Code><Description>done</Description> --><Success>false</Success>"
         "<Code>E5</Code><Description>busy</Description></Response>",
         false,
         {"[提示] 订单同步接口失败, 错误码: E5, 错误信息: busy"}},
        {"a refusal inside a processing instruction is none",
         "<Response><?note <Success>false</Success>?><Success>true</Success></Response>",
         true,
         {}},
        {"not XML", "Service Unavailable", false, {"[提示] 异常：返回的信息不是有效的 XML 文档"}},
        // The transport's failure marker is the service's bytes like any other: it never words a box.
        {"the failure marker in a reply that is not XML",
         "<QXError>busy",
         false,
         {"[提示] 异常：返回的信息不是有效的 XML 文档"}},
        {"the failure marker alone",
         support::kMarkerAlone,
         false,
         {"[提示] 异常：返回的信息不是有效的 XML 文档"}},
        {"the failure marker before the service's words",
         support::kMarkerBeforeWords,
         false,
         {"[提示] 异常：返回的信息不是有效的 XML 文档"}},
        {"success before a NUL byte",
         support::BeforeNul(fake::TtxSuccess()),
         false,
         {"[提示] 异常：返回的信息不是有效的 XML 文档"}},
        {"the failure marker beside the success word",
         decl + "<Response><Success>true</Success><QXError>busy</QXError></Response>",
         true,
         {}},
        {"invalid UTF-8",
         "<Response><Success>true</Success><Description>成功</Description></Response>",
         false,
         {"[提示] 异常：返回的信息不是有效的 XML 文档"}},
        {"empty body", "", false, {}},
    };
    // Under whatever root, a reply is judged by its words: without a false Success it accepts. An HTML page
    // reads as one that cannot be read, however it is worded.
    const std::string refuse =
        "<Success>false</Success><Code>E1</Code><Description>" + text::ToUtf8("拒绝") + "</Description>";
    for (const std::string& words : {std::string("<Success>true</Success>"), std::string("<Code>0</Code>")})
        for (const support::TReplyBody& form : support::UnderOtherRoots(words))
            orderCases.push_back({form.name, form.body, true, {}});
    for (const support::TReplyBody& form : support::UnderOtherRoots(refuse))
        orderCases.push_back(
            {form.name, form.body, false, {"[提示] 订单同步接口失败, 错误码: E1, 错误信息: 拒绝"}});
    for (const std::string& words : {std::string("<Success>true</Success>"), refuse})
        for (const support::TReplyBody& page : support::HtmlPages(words))
            orderCases.push_back({page.name, page.body, false, {ttxtest::kNotTheService}});
    const auto seed = [this] { ttxtest::Seed(h); };
    support::RunReplyCases(h, service,
                           {.seed = seed,
                            .run = [this] { return h->SubmitStockIn(1); },
                            .flag = [this] { return StockInFlag(); }},
                           stockInCases);
    support::RunReplyCases(
        h, service,
        {.seed = seed, .run = [this] { return h->SubmitTrade(1); }, .flag = [this] { return TradeFlag(); }},
        orderCases);
}

// Every sender judges a reply by all its Success elements, wherever they stand and however their text is
// written; only a Success whose text is "false" refuses.
TEST_F(TtxProtocol, EverySenderRefusesAFalseSuccessAnywhereInTheReply) {
    const struct {
        const char* name;
        bool (IDodUvef::*run)(std::int32_t);
        const char* flagSql;
        const char* acceptedFlag;
        const char* refusal;
    } operations[] = {
        {"stock-in submit", &IDodUvef::SubmitStockIn,
         "select bWmsPost from G_Stock_StockIN where StockINID=1", "1",
         "入库单同步接口失败,错误码: E9,错误信息: 拒绝"},
        {"stock-in cancel", &IDodUvef::CancelStockIn,
         "select bWmsPost from G_Stock_StockIN where StockINID=1", "0",
         "入库单取消接口失败, 错误码: E9, 错误信息: 拒绝"},
        {"order submit", &IDodUvef::SubmitTrade, "select bWmsPost from G_Trade_TradeList where TradeID=1",
         "1", "订单同步接口失败, 错误码: E9, 错误信息: 拒绝"},
        {"order cancel", &IDodUvef::CancelTrade, "select bWmsPost from G_Trade_TradeList where TradeID=1",
         "2", "订单取消接口失败, 错误码: E9, 错误信息: 拒绝"},
        {"stock-out submit", &IDodUvef::SubmitStockOut,
         "select bWmsPost from G_Stock_StockOut where StockOutID=1", "1",
         "出库单同步接口失败, 错误码: E9, 错误信息: 拒绝"},
        {"stock-out cancel", &IDodUvef::CancelStockOut,
         "select bWmsPost from G_Stock_StockOut where StockOutID=1", "0",
         "出库单取消接口失败, 错误码: E9, 错误信息: 拒绝"},
    };
    for (const auto& op : operations) {
        SCOPED_TRACE(op.name);
        support::RunReplyCases(h, service,
                               {.seed = [this] { ttxtest::Seed(h); },
                                .run = [this, &op] { return (h.Plugin().*op.run)(1); },
                                .flag = [this, &op] { return h.Scalar(op.flagSql); },
                                .acceptedFlag = op.acceptedFlag},
                               ttxtest::SuccessReplies(std::string("[提示] ") + op.refusal));
    }
}

}  // namespace
