// Sales orders after their submit: QueryTradeStatus, DeliverTrade and TrackTradeStatus against the fake SF
// service.

#include <gtest/gtest.h>

#include <algorithm>

#include "sf_query_fixture.h"
#include "tests/support/transport_cases.h"
#include "tests/support/unasked_cases.h"

namespace sftest {
namespace {

using fake::Fields;
using fake::TradeOrderInfo;

// Orders from AddTrade start with LogisticID 4 and an empty PostID, which Shipment shows as "4/",
// and carrier code SF is mapped to logistics id 7. So "7/P100" means that both columns were
// written, "4/P100" that only the number was, and "4/" that the order was left alone. Replies come
// from sf.Push or from a handler, and NextCase separates the rounds of a table test.
class SfTradeQuery : public SfQueryTest {
protected:
    void SetUp() override {
        SfQueryTest::SetUp();
        MapCarrier(7, "SF");
    }

    // The sales-order statements run so far.
    std::size_t OrderReads() {
        std::size_t n = 0;
        // The comparison adds 1 or 0 for each statement. Any statement naming the table counts,
        // writes included, so callers compare the numbers before and after a call.
        for (const auto& sql : h.Db().Statements()) n += sql.find("G_Trade_TradeList") != std::string::npos;
        return n;
    }

    // Answers every status query by the order it asks for.
    void AnswerByOrder(std::function<fake::Answer(const std::string& orderNo)> answer) {
        // Answers are chosen by the ORDERNO in the request and not by arrival, because a batch may
        // ask for its orders in any sequence. The lambda holds its own copy of the function, which
        // must outlive this call.
        sf.SetHandler(
            [answer](const fake::SfRequest& r) { return answer(fake::ChildText(r.Header(), "ORDERNO")); });
    }
};

// A successful reply with STATUS 10, the status that leads to a write. With the default carrier it
// gives logistics id 7 and the delivery number passed in.
fake::Answer Shipped(const std::string& orderNo, const std::string& deliveryNo,
                     const std::string& carrier = "SF") {
    return fake::SfStatus({TradeOrderInfo(orderNo, "10", carrier, deliveryNo)});
}

TEST_F(SfTradeQuery, ListFilter) {
    AddTrade(1, "T1", 3);
    AddTrade(2, "T2", 3);
    AddTrade(3, "T3", 3);
    struct Case {
        const char* list;
        bool accepted;  // the orders are looked up
        std::size_t requests;
    };
    // A list is accepted when it consists of plain digits separated by single commas; blanks,
    // signs, empty parts and the full-width １ reject it as a whole. Ids are matched as numbers, so
    // 003 finds order 3. Accepted ids without an order are skipped: "1,99" sends one request and
    // "99" none.
    const Case cases[] = {
        {"1,2,3", true, 3}, {"2", true, 1},   {"1,99", true, 1}, {"99", true, 0},          {"003", true, 1},
        {"1, 2", false, 0}, {",1", false, 0}, {"1,", false, 0},  {"", false, 0},           {"1;2", false, 0},
        {"1,,2", false, 0}, {" 1", false, 0}, {"1 ", false, 0},  {"-1", false, 0},         {"+1", false, 0},
        {"1.0", false, 0},  {"1a", false, 0}, {"１", false, 0},  {"1) or (1=1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        NextCase();
        std::size_t reads = OrderReads();
        h->QueryTradeStatus(c.list);
        EXPECT_EQ(Sent(), c.requests);
        EXPECT_TRUE(h.App().boxes.empty());
        // One statement looks up the whole list however many ids it has, and a rejected list does
        // not reach the table at all.
        EXPECT_EQ(OrderReads(), reads + (c.accepted ? 1 : 0));
    }
    EXPECT_TRUE(Writes().empty());  // success replies without ordernos write nothing
}

TEST_F(SfTradeQuery, StatusQueryDocument) {
    AddTrade(1, "T1", 3);
    AddTrade(2, "T2", 9);  // its warehouse has no SF code: asked all the same
    h->QueryTradeStatus("1,2");
    std::vector<fake::SfRequest> requests = sf.Requests();
    // Asserted because the comparison further down is only meaningful with both requests present.
    ASSERT_EQ(requests.size(), 2u);
    std::vector<Fields> headers;
    for (const auto& r : requests) {
        EXPECT_EQ(r.method, "queryStatus");
        EXPECT_EQ(r.messageId, "106Q");
        EXPECT_EQ(r.stdNo, "QUERY");
        EXPECT_STREQ(r.Root().name(), "queryData");
        EXPECT_STREQ(r.Header().name(), "ordernos");
        headers.push_back(r.HeaderFields());
    }
    std::sort(headers.begin(), headers.end());  // no order is imposed on the batch
    // Written in sorted order to match the sort above. WAREHOUSEID carries the code SZ01 that
    // belongs to warehouse 3; for warehouse 9 the element is still sent, but empty.
    EXPECT_EQ(headers,
              (std::vector<Fields>{{{"ORDERNO", "T1"}, {"WAREHOUSEID", "SZ01"}, {"CUSTOMERID", kCargoOwner}},
                                   {{"ORDERNO", "T2"}, {"WAREHOUSEID", ""}, {"CUSTOMERID", kCargoOwner}}}));
    EXPECT_TRUE(h.App().boxes.empty());
}

TEST_F(SfTradeQuery, WhatIsWrittenBack) {
    // Builds an orderinfo from a free choice of fields. The cases with a missing element need it,
    // since TradeOrderInfo takes a value for each of the four.
    auto info = [](Fields fields) { return fake::OrderInfo{std::move(fields), std::nullopt}; };
    struct Case {
        const char* name;
        fake::Answer reply;  // to the query of order 1, "T1"
        const char* t1;      // LogisticID/PostID of order 1 afterwards
        const char* t2;      // of order 2, "T2"
        // Order 3 really has the number "0". Without it, the case with ORDERNO 0 would pass merely
        // because no row matched, and not because that number is turned away.
        const char* t0;      // of order 3, "0"
    };
    // A write needs STATUS exactly 10, an ORDERNO and a CARRIERID that are present and not 0, and
    // a DELIVERYNO that is not empty. An unmapped carrier stops only the LogisticID. In the case
    // with several orderinfo, T2 is first skipped for its status 00; its second entry, with
    // carrier ZTO, then gives 4/P201.
    const std::vector<Case> cases = {
        {"shipped", Shipped("T1", "P100"), "7/P100", "4/", "4/"},
        {"no flag is success too", fake::SfStatus({TradeOrderInfo("T1", "10", "SF", "P100")}, ""), "7/P100",
         "4/", "4/"},
        {"matched by the reply's order number", Shipped("T2", "P200"), "4/", "7/P200", "4/"},
        {"unmapped carrier keeps the carrier", Shipped("T1", "P100", "ZTO"), "4/P100", "4/", "4/"},
        {"STATUS 00", fake::SfStatus({TradeOrderInfo("T1", "00", "SF", "P100")}), "4/", "4/", "4/"},
        {"STATUS 10 with a blank", fake::SfStatus({TradeOrderInfo("T1", "10 ", "SF", "P100")}), "4/", "4/",
         "4/"},
        {"STATUS missing",
         fake::SfStatus({info({{"ORDERNO", "T1"}, {"CARRIERID", "SF"}, {"DELIVERYNO", "P100"}})}), "4/", "4/",
         "4/"},
        {"CARRIERID 0", Shipped("T1", "P100", "0"), "4/", "4/", "4/"},
        {"CARRIERID missing",
         fake::SfStatus({info({{"ORDERNO", "T1"}, {"STATUS", "10"}, {"DELIVERYNO", "P100"}})}), "4/", "4/",
         "4/"},
        {"DELIVERYNO empty", Shipped("T1", ""), "4/", "4/", "4/"},
        {"DELIVERYNO missing",
         fake::SfStatus({info({{"ORDERNO", "T1"}, {"STATUS", "10"}, {"CARRIERID", "SF"}})}), "4/", "4/",
         "4/"},
        {"ORDERNO 0", Shipped("0", "P100"), "4/", "4/", "4/"},
        {"ORDERNO missing",
         fake::SfStatus({info({{"STATUS", "10"}, {"CARRIERID", "SF"}, {"DELIVERYNO", "P100"}})}), "4/", "4/",
         "4/"},
        {"several orderinfo, each by its own number",
         fake::SfStatus({TradeOrderInfo("T1", "10", "SF", "P100"), TradeOrderInfo("T2", "00", "SF", "P200"),
                         TradeOrderInfo("T2", "10", "ZTO", "P201")}),
         "7/P100", "4/P201", "4/"},
        {"orderinfo outside ordernos is not read",
         fake::SfXml("<returnFlag>1</returnFlag>" +
                     fake::OrderInfoXml(TradeOrderInfo("T1", "10", "SF", "P100"))),
         "4/", "4/", "4/"},
        {"refusal",
         fake::SfXml("<returnFlag>0</returnFlag>" +
                     fake::OrderNosXml({TradeOrderInfo("T1", "10", "SF", "P100")})),
         "4/", "4/", "4/"},
        // Every returnFlag counts, wherever it stands and however its text is written.
        {"refusal in blanks",
         fake::SfXml("<returnFlag> 0 </returnFlag>" +
                     fake::OrderNosXml({TradeOrderInfo("T1", "10", "SF", "P100")})),
         "4/", "4/", "4/"},
        {"refusal after an acceptance, nested, with an attribute",
         fake::SfXml("<returnFlag>1</returnFlag><r><returnFlag kind=\"n\">0</returnFlag></r>" +
                     fake::OrderNosXml({TradeOrderInfo("T1", "10", "SF", "P100")})),
         "4/", "4/", "4/"},
        {"a flag other than 0 is no refusal",
         fake::SfXml("<returnFlag>2</returnFlag>" +
                     fake::OrderNosXml({TradeOrderInfo("T1", "10", "SF", "P100")})),
         "7/P100", "4/", "4/"},
        {"not XML", fake::HtmlPage(), "4/", "4/", "4/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The orders are built anew for each case, so a shipment written by the case before cannot
        // pass for a result of this one.
        h.Exec("delete from G_Trade_TradeList");
        AddTrade(1, "T1", 3);
        AddTrade(2, "T2", 3);
        AddTrade(3, "0", 3);
        sf.Push(c.reply);
        // Only order 1 is asked about, but all three are checked below: the order written is the
        // one the reply names.
        h->QueryTradeStatus("1");
        EXPECT_EQ(Shipment(1), c.t1);
        EXPECT_EQ(Shipment(2), c.t2);
        EXPECT_EQ(Shipment(3), c.t0);
    }
}

// A batch asks the carrier table once for each carrier code it meets, however many orders carry it.
TEST_F(SfTradeQuery, TheBatchLooksEachCarrierCodeUpOnce) {
    for (int id = 1; id <= 4; ++id) AddTrade(id, "T" + text::IntToStr(id), 3);
    // The delivery number is the order number with its first letter exchanged, so T3 gets P3. T3
    // alone travels with the unmapped carrier ZTO.
    AnswerByOrder([](const std::string& orderNo) {
        return Shipped(orderNo, "P" + orderNo.substr(1), orderNo == "T3" ? "ZTO" : "SF");
    });
    // Counts the statements naming the carrier table. The set-up's own statements may name it too,
    // so the test works with the difference.
    auto carrierReads = [this] {
        std::size_t n = 0;
        for (const auto& sql : h.Db().Statements())
            n += sql.find("G_Wms_SF_LogisticInfo") != std::string::npos;
        return n;
    };
    const std::size_t before = carrierReads();
    h->QueryTradeStatus("1,2,3,4");
    // One lookup for SF, shared by T1, T2 and T4, and one for ZTO: two for four orders.
    EXPECT_EQ(carrierReads() - before, 2u);
    EXPECT_EQ(Shipment(1), "7/P1");
    EXPECT_EQ(Shipment(2), "7/P2");
    EXPECT_EQ(Shipment(3), "4/P3");  // an unmapped code keeps the carrier
    EXPECT_EQ(Shipment(4), "7/P4");
    EXPECT_TRUE(h.App().boxes.empty());
}

// The batch keeps its connection and a submit opens its own; no cookie of one answer goes with the next
// question.
TEST_F(SfTradeQuery, TheBatchAsksOverOneKeptConnectionAndEverySubmitOpensItsOwn) {
    for (int id = 1; id <= 3; ++id) AddTrade(id, "T" + text::IntToStr(id), 3);
    // Order 9 is for the submit alone and is not part of the list in the batch.
    h.Exec("insert into G_Trade_TradeList(TradeID, TradeNo, WareHouseID, bWmsPost) values(9, 'T9', 3, 0)");
    sf.SetHandler([](const fake::SfRequest& r) {
        // The handler serves both kinds of request. Anything but a status query, here the submit,
        // gets a bare acceptance.
        if (r.method != "queryStatus")
            return fake::Answer(200, "<Response><returnFlag>1</returnFlag></Response>");
        const std::string orderNo = fake::ChildText(r.Header(), "ORDERNO");
        fake::Answer answer = Shipped(orderNo, "P" + orderNo.substr(1));
        // Each answer sets a different cookie, so a cookie kept from any of them would be seen in
        // a later request.
        answer.headers.emplace_back("Set-Cookie", "sid=" + orderNo + "; Path=/");
        return answer;
    });
    support::ExpectOnlyTheBatchKeepsItsConnection(
        sf.Http(), [&] { h->QueryTradeStatus("1,2,3"); },
        [&] {
            // An accepted submit sets the mark to 1 and the next one would be refused. Resetting
            // it first lets this step be run repeatedly.
            h.Exec("update G_Trade_TradeList set bWmsPost = 0 where TradeID = 9");
            EXPECT_TRUE(h->SubmitTrade(9));
        },
        [&](const std::vector<fake::Request>& requests) {
            // The check looks at each request handed over and expects no Cookie header, although
            // the answers set one. The shipments then show that the batch also did its work.
            for (const fake::Request& request : requests)
                EXPECT_FALSE(request.HasHeader("Cookie")) << request.Header("Cookie");
            for (int id = 1; id <= 3; ++id) EXPECT_EQ(Shipment(id), "7/P" + text::IntToStr(id));
        });
    EXPECT_TRUE(h.App().boxes.empty());
}

// Whatever the service sends on the kept connection besides its answers, each order of the batch is given
// its own answer; an answer naming another order is written to the order it names.
TEST_F(SfTradeQuery, NothingTheServiceSendsUnaskedBecomesAnOrdersAnswer) {
    support::ExpectNothingUnaskedAnswers(
        h.Db(),
        [this](const std::string& url) {
            // Prepares one round against the peer at the given address: fresh orders, so that
            // earlier shipments are gone, then the address and Init, in this order, so that Init
            // sees the new setting. The boxes are cleared last, which leaves only those of the
            // query itself.
            h.Exec("delete from G_Trade_TradeList");
            for (int id = 1; id <= 3; ++id) AddTrade(id, "T" + text::IntToStr(id), 3);
            h.SetCfg("WMSSFURL", url);
            h.Init();
            h.App().boxes.clear();
        },
        [](const fake::Request& r) { return fake::ChildText(fake::ParseSfRequest(r).Header(), "ORDERNO"); },
        [](const std::string& order) {
            return support::RawPeer::Reply(Shipped(order, "P" + order.substr(1)));
        },
        {"T1", "T2", "T3"}, [this] { h->QueryTradeStatus("1,2,3"); },
        [this](std::size_t i) {
            // The index counts from 0 and the order ids from 1: index 0 stands for order 1, which
            // must end as 7/P1.
            const std::string id = text::IntToStr(static_cast<int>(i) + 1);
            return Shipment(static_cast<int>(i) + 1) == "7/P" + id;
        },
        [this] { return h.BoxTexts(); });
}

TEST_F(SfTradeQuery, QuotesInValuesAreDoubled) {
    MapCarrier(8, "S'F");
    AddTrade(1, "T'1", 3);
    // All three values that come back from the service contain a quote. Each ends up inside a SQL
    // literal, where a single quote would close the literal early.
    sf.Push(Shipped("T'1", "P'1", "S'F"));
    h->QueryTradeStatus("1");
    EXPECT_EQ(Shipment(1), "8/P'1");
    EXPECT_TRUE(Ran("where WMSlogisticsProviderCode='S''F'"));
    // The complete statement is compared. The order is found by the number in the reply, and the
    // logistics id is the 8 mapped above.
    EXPECT_EQ(Writes(), std::vector<std::string>{"update G_Trade_TradeList set LogisticID='8', PostID='P''1' "
                                                 "where TradeNO='T''1'"});
}

TEST_F(SfTradeQuery, OneFailingOrderOfThree) {
    AddTrade(1, "T1", 3);
    AddTrade(2, "T2", 3);
    AddTrade(3, "T3", 3);
    struct Case {
        const char* name;
        fake::Answer failure;  // the answer to order 2
        Boxes boxes;
    };
    // The failures differ in what the user sees. A refusal shows code and description, with
    // nothing behind the labels when the reply has none; a transport failure shows the HTTP
    // status; a page that is not XML shows no box.
    const std::vector<Case> cases = {
        {"refusal",
         fake::SfRefusal("E2", "无此订单"),
         {Box("销售单查询失败, 错误码: E2 错误描述: 无此订单")}},
        {"refusal without texts",
         fake::SfRefusalWithoutTexts(),
         {Box("销售单查询失败, 错误码:  错误描述: ")}},
        {"refusal after an acceptance, in blanks",
         fake::SfXml("<returnFlag>1</returnFlag><returnFlag> 0 </returnFlag><returnCode>E2</returnCode>"
                     "<returnDesc>无此订单</returnDesc>"),
         {Box("销售单查询失败, 错误码: E2 错误描述: 无此订单")}},
        {"transport failure",
         fake::ServerError(),
         {Box("获取接口发生异常: HTTP/1.1 500 Internal Server Error")}},
        {"not XML", fake::HtmlPage(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the orders back to "4/", since T1 and T3 were written in the round before.
        h.Exec("update G_Trade_TradeList set LogisticID=4, PostID=''");
        NextCase();
        // The handler refers to the current case. That holds because the query runs within the
        // same round and the next round installs a new handler.
        AnswerByOrder([&](const std::string& orderNo) {
            return orderNo == "T2" ? c.failure : Shipped(orderNo, "P-" + orderNo);
        });
        h->QueryTradeStatus("1,2,3");
        // The requests for all three orders go out even though one of them fails, and the
        // shipments below show that the other two are still written.
        EXPECT_EQ(Sent(), 3u);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_EQ(Shipment(1), "7/P-T1");
        EXPECT_EQ(Shipment(2), "4/");
        EXPECT_EQ(Shipment(3), "7/P-T3");
    }
}

// The write of one order fails: it is logged with its statement, the other orders are still written.
TEST_F(SfTradeQuery, FailedWriteIsLoggedAndTheBatchGoesOn) {
    AddTrade(1, "T1", 3);
    AddTrade(2, "T2", 3);
    AddTrade(3, "T3", 3);
    AnswerByOrder([](const std::string& orderNo) { return Shipped(orderNo, "P-" + orderNo); });
    // The WHERE text singles out the write for T2; the reads and the other two writes do not
    // contain it.
    h.Db().FailOn = "where TradeNO='T2'";
    h->QueryTradeStatus("1,2,3");
    h.Db().FailOn.clear();
    // A failed write shows no box. The log is the only place where it can be noticed.
    EXPECT_TRUE(h.App().boxes.empty());
    EXPECT_EQ(Shipment(1), "7/P-T1");
    EXPECT_EQ(Shipment(2), "4/");
    EXPECT_EQ(Shipment(3), "7/P-T3");
    const std::string log = h.LogText("SFLog");
    const std::string statement =
        "update G_Trade_TradeList set LogisticID='7', PostID='P-T2' where TradeNO='T2'";
    // The search for the statement starts at the error text, so the same SQL logged earlier for
    // another reason would not satisfy the check.
    std::size_t at = log.find("数据库操作异常：");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(log.find("SQL=" + statement + "\r\n", at), std::string::npos) << log;
    // The inner find gives the first "SQL=" after the error text. Starting one character further
    // on finds a second one if there is any, and there must be none.
    EXPECT_EQ(log.find("SQL=", log.find("SQL=", at) + 1), std::string::npos)
        << "the statement is logged once";
}

TEST_F(SfTradeQuery, DeliverTrade) {
    AddTrade(1, "T1", 3);
    struct Case {
        const char* name;
        int id;
        std::optional<fake::Answer> reply;  // none: nothing may be sent
        bool shipped;
        Boxes boxes;
    };
    // DeliverTrade returns true as soon as one orderinfo has STATUS 10. The order number is not
    // compared, as the entry for T9 shows, and neither carrier 0 nor an empty delivery number
    // matters, although QueryTradeStatus would write nothing for them. Refusals and transport
    // failures show the same boxes as the batch does.
    const std::vector<Case> cases = {
        {"STATUS 10", 1, fake::SfStatus({TradeOrderInfo("T1", "10", "0", "")}), true, {}},
        {"only STATUS is read", 1, fake::SfStatus({{{{"STATUS", "10"}}, std::nullopt}}), true, {}},
        {"no flag is success too", 1, fake::SfStatus({TradeOrderInfo("T1", "10", "SF", "P1")}, ""), true, {}},
        {"the second orderinfo",
         1,
         fake::SfStatus({TradeOrderInfo("T1", "00", "SF", "P1"), TradeOrderInfo("T9", "10", "SF", "P9")}),
         true,
         {}},
        {"STATUS 00", 1, fake::SfStatus({TradeOrderInfo("T1", "00", "SF", "P1")}), false, {}},
        {"neither flag nor ordernos", 1, fake::SfXml(""), false, {}},
        {"refusal",
         1,
         fake::SfRefusal("E1", "无此订单"),
         false,
         {Box("销售单查询失败, 错误码: E1 错误描述: 无此订单")}},
        {"transport failure",
         1,
         fake::ServerError(),
         false,
         {Box("获取接口发生异常: HTTP/1.1 500 Internal Server Error")}},
        {"not XML", 1, fake::HtmlPage(), false, {}},
        {"unknown order", 99, std::nullopt, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        // The unknown order has no reply to queue, and the count below makes sure that nothing was
        // asked.
        if (c.reply) sf.Push(*c.reply);
        EXPECT_EQ(h->DeliverTrade(c.id), c.shipped);
        EXPECT_EQ(Sent(), c.reply ? 1u : 0u);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        if (c.reply) {
            EXPECT_EQ(sf.Last().messageId, "106Q");
            // The question is the same document that QueryTradeStatus sends for this order; only
            // the use made of the answer differs.
            EXPECT_EQ(sf.Last().HeaderFields(),
                      (Fields{{"ORDERNO", "T1"}, {"WAREHOUSEID", "SZ01"}, {"CUSTOMERID", kCargoOwner}}));
        }
    }
    // DeliverTrade only reports: even a shipped order with carrier and number is left unwritten.
    EXPECT_TRUE(Writes().empty());
}

TEST_F(SfTradeQuery, TrackShowsTheSteps) {
    AddTrade(1, "T1", 3);
    // The second step has just a time and a remark. Its two missing fields must become empty
    // cells, so that the remark stays in the last column.
    sf.Push(
        fake::SfTrack("T1", "SF1234",
                      std::vector<Fields>{fake::TrackStep("2026-03-01 10:00:00", "深圳", "50", "已收件"),
                                          {{"acceptTime", "2026-03-02 08:30:00"}, {"remark", "派送中"}}}));
    h->TrackTradeStatus(1);

    fake::SfRequest r = sf.Last();
    EXPECT_EQ(r.method, "queryStatus");
    // The method is that of the status query, but the message id is another one, and the header
    // names orderid and company where the status query has ORDERNO and CUSTOMERID. No warehouse is
    // sent.
    EXPECT_EQ(r.messageId, "106QSTATUS");
    EXPECT_EQ(r.stdNo, "QUERY");
    EXPECT_STREQ(r.Root().name(), "queryData");
    EXPECT_STREQ(r.Header().name(), "ordernos");
    EXPECT_EQ(r.HeaderFields(), (Fields{{"orderid", "T1"}, {"company", kCargoOwner}}));

    EXPECT_TRUE(h.App().boxes.empty());
    // Asserted because the next line takes a reference to the first dialog.
    ASSERT_EQ(dialogs.size(), 1u);
    const ShownDialog& d = dialogs[0];
    EXPECT_EQ(d.caption, "订单状态跟踪");
    // The third pair has no label and no value here. It is the reason for the empty third entry in
    // the value lists of TrackReplies.
    EXPECT_EQ(d.values, (Rows{{"Zembrin订单号", "T1"}, {"WMS运单号", "SF1234"}, {"", ""}}));
    EXPECT_EQ(d.columns, (std::vector<std::string>{"处理时间", "处理地点", "处理状态码", "处理结果"}));
    EXPECT_EQ(d.rows, (Rows{{"2026-03-01 10:00:00", "深圳", "50", "已收件"},
                            {"2026-03-02 08:30:00", "", "", "派送中"}}));
}

TEST_F(SfTradeQuery, TrackReplies) {
    AddTrade(1, "T1", 3);
    AddTrade(2, "T2", 3);
    struct Case {
        const char* name;
        int id;
        std::optional<fake::Answer> reply;  // none: nothing may be sent
        bool dialog;
        std::vector<std::string> values;
        Rows rows;
        Boxes boxes;
    };
    // The dialog opens for any XML reply that is not a refusal, even one without ordernos, and
    // then shows empty values. A page that is not XML opens none and shows no box either. The
    // empty reply belongs to order 2 and follows two dialogs of order 1, so leftovers of T1 or SF1
    // would be seen.
    const std::vector<Case> cases = {
        {"with steps",
         1,
         fake::SfTrack("T1", "SF1", std::vector<Fields>{fake::TrackStep("t1", "a1", "s1", "r1")}),
         true,
         {"T1", "SF1", ""},
         {{"t1", "a1", "s1", "r1"}},
         {}},
        {"without steps", 1, fake::SfTrack("T1", "SF1", std::nullopt), true, {"T1", "SF1", ""}, {}, {}},
        // Nothing of the order before shows in the next one's dialog.
        {"neither flag nor ordernos", 2, fake::SfXml(""), true, {"", "", ""}, {}, {}},
        {"refusal",
         1,
         fake::SfRefusal("E5", "无轨迹"),
         false,
         {},
         {},
         {Box("订单状态跟踪失败, 错误码: E5 错误描述: 无轨迹")}},
        {"refusal with an attribute",
         1,
         fake::SfXml("<returnFlag kind=\"n\">0</returnFlag><returnCode>E5</returnCode><returnDesc>无轨迹"
                     "</returnDesc>"),
         false,
         {},
         {},
         {Box("订单状态跟踪失败, 错误码: E5 错误描述: 无轨迹")}},
        {"transport failure",
         1,
         fake::ServerError(),
         false,
         {},
         {},
         {Box("获取接口发生异常: HTTP/1.1 500 Internal Server Error")}},
        {"not XML", 1, fake::HtmlPage(), false, {}, {}, {}},
        {"unknown order", 99, std::nullopt, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        if (c.reply) sf.Push(*c.reply);
        h->TrackTradeStatus(c.id);
        EXPECT_EQ(Sent(), c.reply ? 1u : 0u);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        // The count is asserted before dialogs[0] is read. Cases without a dialog end here, as
        // they have no values or rows to compare.
        ASSERT_EQ(dialogs.size(), c.dialog ? 1u : 0u);
        if (!c.dialog) continue;
        EXPECT_EQ(Values(dialogs[0]), c.values);
        EXPECT_EQ(dialogs[0].rows, c.rows);
    }
    EXPECT_TRUE(Writes().empty());
}

TEST_F(SfTradeQuery, LogCaptionsWhileDebugging) {
    // Switched on before the three calls, because their requests and replies are what the log is
    // searched for.
    DebugOn();
    AddTrade(1, "T1", 3);
    h->QueryTradeStatus("1");
    h->DeliverTrade(1);
    h->TrackTradeStatus(1);
    const std::string log = h.LogText("SFLog");
    // Each caption is expected directly in front of the start of the XML. The check asks for at
    // least one occurrence and does not tell which of the calls wrote it.
    for (const char* caption : {"订单状态查询请求xml: <?xml", "订单状态查询响应xml: <?xml",
                                "订单状态跟踪请求xml: <?xml", "订单状态跟踪响应xml: <?xml"})
        EXPECT_NE(log.find(caption), std::string::npos) << text::ToUtf8(caption);
}

}  // namespace
}  // namespace sftest
