// Shipments of sales orders through the real plug-in: the batch status that writes carrier and waybill back,
// the delivery check with its confirmation rows, and the shipment dialog.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/hostile_replies.h"
#include "tests/support/transport_cases.h"
#include "tests/support/unasked_cases.h"
#include "tests/ttx/ttx_fixture.h"

namespace {

using support::Rows;
using ttxtest::Answer;
using ttxtest::Elements;
using ttxtest::ItemXml;
using ttxtest::TtxClient;

using Fields = std::vector<std::pair<std::string, std::string>>;

// Builds shipment answers, plants them in a fake service and runs the three calls that read them.
// The batch status writes carrier and waybill into the order, the delivery stores confirmation
// rows and leaves the order alone, and the tracking opens a dialog. SetQueryAnswer binds an answer
// to an order number, so it can serve several requests, while Push queues replies that are used up
// in turn. Many cases prove that something is not taken for a shipment: another order's data, a
// refusal, a comment or an unreadable reply. Without items the Items element is left out
// altogether.
std::string Shipment(const Fields& fields, const std::string& items = "") {
    return "<SHIPMENT>" + Elements(fields) + (items.empty() ? "" : "<Items>" + items + "</Items>") +
           "</SHIPMENT>";
}

class TtxTradeQuery : public TtxClient {
protected:
    // The base set-up goes first, since the inserts need its database. Carrier 7 is mapped to the
    // code SF, while the orders start at carrier 6, so a written carrier shows as a change from 6
    // to 7. Order 12 starts with the waybill OLD-12, which lets a test see that it was kept.
    void SetUp() override {
        TtxClient::SetUp();
        // Orders 11 to 13 at warehouse 3, carrier 6, no waybill yet.
        h.Exec(
            "insert into G_Trade_TradeList(TradeID, TradeNo, WarehouseID, LogisticID, PostID) values"
            " (11, 'T-11', 3, 6, ''), (12, 'T-12', 3, 6, 'OLD-12'), (13, 'T-13', 3, 6, '');"
            "insert into G_Cfg_LogisticList(LogisticID, name) values(7, '顺丰速运');"
            "insert into G_Wms_TTX_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(7, 'SF');");
    }
    // Gives carrier and waybill as one text, such as "7/SF001". An empty waybill leaves nothing
    // after the slash, as in "6/", and a null one reads "null"; without coalesce a single null
    // would turn the whole text into null.
    std::string Shipped(int id) {
        return h.Scalar(
            "select coalesce(LogisticID, 'null') || '/' || coalesce(PostID, 'null') from "
            "G_Trade_TradeList where TradeID=" +
            std::to_string(id));
    }
};

TEST_F(TtxTradeQuery, TheBatchWritesCarrierAndWaybillOfEachShippedOrder) {
    service.SetQueryAnswer(
        "GetShipments", "T-11",
        Answer(Shipment({{"ShipmentId", "T-11"}, {"Carrier", "SF"}, {"TrackingNumber", "SF001"}})));
    // Not shipped.
    service.SetQueryAnswer("GetShipments", "T-12", Answer(""));
    // Shipped with an id of "0": nothing to write.
    service.SetQueryAnswer(
        "GetShipments", "T-13",
        Answer(Shipment({{"ShipmentId", "0"}, {"Carrier", "SF"}, {"TrackingNumber", "SF003"}})));
    // One call covers all three outcomes: T-11 is written, T-12 is reported as not shipped, T-13
    // is passed over.
    h->QueryTradeStatus("11,12,13");

    // SF is looked up as carrier 7 and written together with the waybill.
    EXPECT_EQ(Shipped(11), "7/SF001");
    EXPECT_EQ(Shipped(12), "6/OLD-12");
    EXPECT_EQ(Shipped(13), "6/");
    // The order without a shipment gets a box, the one whose shipment has the id "0" gets none.
    EXPECT_EQ(h.BoxTexts(),
              (std::vector<std::string>{"[提示] 订单号[T-12]在WMS系统中还未发货,不能更新订单运单号"}));
    const std::vector<fake::TtxRequest> requests = service.Requests();
    // One request goes out for each order, in the order of the list.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].subject, "GetShipments");
    // The order number, the warehouse code and the owner code travel as request headers.
    EXPECT_EQ(requests[0].raw.Header("ID"), "T-11");
    EXPECT_EQ(requests[0].raw.Header("WareHouse"), "HZ01");
    EXPECT_EQ(requests[0].raw.Header("CustomerID"), "ZMBN01");
}

// A batch asks the carrier table once for each carrier code it meets, however many orders carry it.
TEST_F(TtxTradeQuery, TheBatchLooksEachCarrierCodeUpOnce) {
    h.Exec(
        "insert into G_Trade_TradeList(TradeID, TradeNo, WarehouseID, LogisticID, PostID) values"
        " (14, 'T-14', 3, 6, '')");
    // Three orders carry SF and one carries EMS, which has no mapping. The waybill is built from
    // the number's digits: substr(2) of "T-11" is "11", giving W11.
    for (const char* no : {"T-11", "T-12", "T-13", "T-14"}) {
        const std::string id = no;
        service.SetQueryAnswer("GetShipments", id,
                               Answer(Shipment({{"ShipmentId", id},
                                                {"Carrier", id == "T-13" ? "EMS" : "SF"},
                                                {"TrackingNumber", "W" + id.substr(2)}})));
    }
    // Counts the logged statements that name the carrier table; each comparison adds 1 or 0.
    auto carrierReads = [this] {
        size_t n = 0;
        for (const auto& sql : h.Db().Statements())
            n += sql.find("G_Wms_TTX_LogisticInfo") != std::string::npos;
        return n;
    };
    // The set-up's own insert names the table too, so only the difference to this count tells what
    // the batch did.
    const size_t before = carrierReads();
    h->QueryTradeStatus("11,12,13,14");
    // One read for SF and one for EMS. A code that finds no carrier is not asked for more than
    // once either.
    EXPECT_EQ(carrierReads() - before, 2u);
    EXPECT_EQ(Shipped(11), "7/W11");
    EXPECT_EQ(Shipped(12), "7/W12");
    EXPECT_EQ(Shipped(13), "6/W13");  // an unmapped code keeps the carrier
    EXPECT_EQ(Shipped(14), "7/W14");
    EXPECT_TRUE(h.App().boxes.empty());
}

TEST_F(TtxTradeQuery, TheBatchAsksOverOneKeptConnectionAndEverySubmitOpensItsOwn) {
    for (const char* no : {"T-11", "T-12", "T-13"}) {
        const std::string id = no;
        service.SetQueryAnswer(
            "GetShipments", id,
            Answer(
                Shipment({{"ShipmentId", id}, {"Carrier", "SF"}, {"TrackingNumber", "W" + id.substr(2)}})));
    }
    // The helper takes the batch, a submit and a check of the batch's results, and watches the
    // connections of the fake service while they run.
    support::ExpectOnlyTheBatchKeepsItsConnection(
        service.Http(), [&] { h->QueryTradeStatus("11,12,13"); },
        [&] {
            // A submit leaves the flag at 1, which would refuse the next one, so it is put back to
            // 0 before submitting.
            h.Exec("update G_Trade_TradeList set bWmsPost = 0 where TradeID = 1");
            EXPECT_TRUE(h->SubmitTrade(1));
        },
        [&](const std::vector<fake::Request>&) {
            // Keeping the connection must not cost results: the first and the last order of the
            // batch still get their own waybills.
            EXPECT_EQ(Shipped(11), "7/W11");
            EXPECT_EQ(Shipped(13), "7/W13");
        });
    EXPECT_TRUE(h.App().boxes.empty());
}

// Whatever the service sends on the kept connection besides its answers, each order of the batch is given
// its own answer, and one naming another order is written nowhere.
TEST_F(TtxTradeQuery, NothingTheServiceSendsUnaskedBecomesAnOrdersAnswer) {
    support::ExpectNothingUnaskedAnswers(
        h.Db(),
        [this](const std::string& url) {
            // Puts the three orders back to carrier 6 with no waybill, so that a value written in
            // an earlier round cannot pass for a new answer. The address is set before Init, and
            // the boxes are cleared after it so that those read later belong to the batch.
            h.Exec("update G_Trade_TradeList set LogisticID = 6, PostID = '' where TradeID in (11, 12, 13)");
            ttxtest::SetService(h, url);
            h.Init();
            h.App().boxes.clear();
        },
        [](const fake::Request& r) { return r.Header("ID"); },
        [](const std::string& order) {
            // The waybill contains the whole order number, for example WT-11, so an answer given
            // to the wrong order can be told from the right one.
            return support::RawPeer::Reply(fake::Answer(
                200, Answer(Shipment(
                         {{"ShipmentId", order}, {"Carrier", "SF"}, {"TrackingNumber", "W" + order}}))));
        },
        {"T-11", "T-12", "T-13"}, [this] { h->QueryTradeStatus("11,12,13"); },
        [this](std::size_t i) {
            // The index counts through the list of numbers above: 0 is order 11, which must read
            // "7/WT-11".
            const int id = 11 + static_cast<int>(i);
            return Shipped(id) == "7/WT-" + std::to_string(id);
        },
        [this] { return h.BoxTexts(); });
}

TEST_F(TtxTradeQuery, TheWriteBackTouchesOnlyTheOrderAskedFor) {
    // Another order with the same number, and a shipment of another order in the same answer.
    h.Exec(
        "insert into G_Trade_TradeList(TradeID, TradeNo, WarehouseID, LogisticID, PostID) values"
        " (14, 'T-11', 3, 6, 'KEEP')");
    // The foreign shipment stands first, so taking simply the first one in the answer would write
    // X into the order.
    service.SetQueryAnswer(
        "GetShipments", "T-11",
        Answer(Shipment({{"ShipmentId", "T-12"}, {"Carrier", "SF"}, {"TrackingNumber", "X"}}) +
               Shipment({{"ShipmentId", "T-11"}, {"Carrier", "SF"}, {"TrackingNumber", "SF001"}})));
    h->QueryTradeStatus("11");
    EXPECT_EQ(Shipped(11), "7/SF001");
    // T-12 was in the answer but not in the list asked for, so it keeps its waybill.
    EXPECT_EQ(Shipped(12), "6/OLD-12");
    // Order 14 has the same number as order 11 and still keeps its own waybill: the number alone
    // does not decide which row is written.
    EXPECT_EQ(Shipped(14), "6/KEEP");
}

TEST_F(TtxTradeQuery, AnUnmappedCarrierOrAnEmptyWaybillKeepsWhatTheOrderHas) {
    // An unmapped code leaves the carrier at 6 but still lets the waybill through, giving 6/E1.
    // Without a waybill nothing is written, not even the mapped carrier SF. A carrier of "0" also
    // stops the whole write, so E2 is not stored. The last row shows that a quote in a waybill
    // arrives intact.
    const struct {
        const char* name;
        Fields fields;
        std::string shipped;
    } cases[] = {
        {"unmapped carrier", {{"ShipmentId", "T-12"}, {"Carrier", "EMS"}, {"TrackingNumber", "E1"}}, "6/E1"},
        {"empty waybill", {{"ShipmentId", "T-12"}, {"Carrier", "SF"}, {"TrackingNumber", ""}}, "6/OLD-12"},
        {"no waybill", {{"ShipmentId", "T-12"}, {"Carrier", "SF"}}, "6/OLD-12"},
        {"carrier 0", {{"ShipmentId", "T-12"}, {"Carrier", "0"}, {"TrackingNumber", "E2"}}, "6/OLD-12"},
        {"quoted waybill", {{"ShipmentId", "T-12"}, {"Carrier", "SF"}, {"TrackingNumber", "O'1"}}, "7/O'1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same order serves all cases, so it gets its old carrier and waybill back before each
        // one.
        h.Exec("update G_Trade_TradeList set LogisticID=6, PostID='OLD-12' where TradeID=12");
        service.SetQueryAnswer("GetShipments", "T-12", Answer(Shipment(c.fields)));
        h->QueryTradeStatus("12");
        EXPECT_EQ(Shipped(12), c.shipped);
        EXPECT_TRUE(h.App().boxes.empty());
    }
}

TEST_F(TtxTradeQuery, ABadListRunsNoStatement) {
    // A list must be plain numbers with single commas between them. An empty list, a stray comma,
    // a space, a sign or other text rejects it as a whole, even when part of it, like the 11 in
    // "11,", would be valid.
    for (const char* list :
         {"", "11,", ",11", "11,,12", "11 ,12", "11;delete from G_Trade_TradeList", "-1", "99"}) {
        SCOPED_TRACE(list);
        const size_t before = h.Db().Statements().size();
        h->QueryTradeStatus(list);
        const size_t ran = h.Db().Statements().size() - before;
        // 99 is well formed, so one statement looks for the order and finds none. The rejected
        // lists do not get as far as the database.
        EXPECT_EQ(ran, std::string(list) == "99" ? 1u : 0u);
    }
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_TRUE(h.App().boxes.empty());
    // The seeded order and the three from the set-up are all still there, so the delete hidden in
    // one list was not run.
    EXPECT_EQ(h.Count("select * from G_Trade_TradeList"), 4);
}

TEST_F(TtxTradeQuery, DeliverStoresTheShipmentEachTime) {
    // The second line comes with an empty count and no status, to show what is stored in their
    // place.
    service.SetQueryAnswer(
        "GetShipments", "T-001",
        Answer(Shipment({{"Company", "ZMBN01"},
                         {"WareHouse", "HZ01"},
                         {"ShipmentId", "T-001"},
                         {"Carrier", "SF"},
                         {"TrackingNumber", "SF009"},
                         {"ShipmentDate", "2026-03-06 08:00:00"}},
                        ItemXml("A-11", "西湖龙井", "2", "1") + ItemXml("A-12", "安吉白茶", "", nullptr))));
    // The second delivery is deliberate: the rows are added again instead of being replaced, which
    // makes two confirmations and, with two lines each, four detail rows.
    ASSERT_TRUE(h->DeliverTrade(1));
    ASSERT_TRUE(h->DeliverTrade(1));
    EXPECT_TRUE(h.App().boxes.empty());
    EXPECT_EQ(
        h.Scalar(
            "select group_concat(CompanyID || '/' || WareHouseID || '/' || OrderId || '/' || CarrierID || "
            "'/' || TrackingNumber || '/' || OperateDate, ';') from G_Wms_TTX_OrderConfirm"),
        "ZMBN01/HZ01/T-001/SF/SF009/2026-03-06 08:00:00;ZMBN01/HZ01/T-001/SF/SF009/2026-03-06 08:00:00");
    // The two rows read here show the defaults: the empty count is stored as 0.0 and the missing
    // status as 0.
    EXPECT_EQ(
        h.Scalar("select group_concat(OrderId || ':' || ItemCode || ':' || ItemName || ':' || ItemCount || "
                 "':' || ItemStatus, ';') from (select * from G_Wms_TTX_OrderConfirm_Detail limit 2)"),
        "T-001:A-11:西湖龙井:2.0:1;T-001:A-12:安吉白茶:0.0:0");
    EXPECT_EQ(h.Count("select * from G_Wms_TTX_OrderConfirm_Detail"), 4);
    // The order itself is not touched.
    EXPECT_EQ(h.Scalar("select coalesce(PostID, '') from G_Trade_TradeList where TradeID=1"), "");
}

// A shipped count is stored only as a decimal number a quantity column holds: anything else stores no line
// (the delivery stands without its confirmation), never a NULL, an infinity, a hexadecimal's value or 1e30.
TEST_F(TtxTradeQuery, AShippedCountIsStoredOnlyAsADecimalNumber) {
    // The expected text is the column's type followed by its value, so "2" must give real2.0.
    // Spaces around a number and leading zeros do no harm: the long run of zeros ending in 7 is
    // stored as 7. An exponent is refused for its form and not its size, since 1e3 would fit
    // easily. The long plain numbers are refused for their size.
    const struct {
        std::string count;
        const char* stored;  // the line's ItemCount, "" for no line
    } cases[] = {
        {"2", "real2.0"},
        {"2.5", "real2.5"},
        {"-1", "real-1.0"},
        {"+1", "real1.0"},
        {".5", "real0.5"},
        {" 12", "real12.0"},
        {"12 ", "real12.0"},
        {"000000000000000000000000000007", "real7.0"},
        {"922337203685477", "real922337203685477.0"},
        {"nan", ""},
        {"NaN", ""},
        {"inf", ""},
        {"-infinity", ""},
        {"0x10", ""},
        {"1e3", ""},
        {"1E3", ""},
        {"1e30", ""},
        {"1000000000000000000000000000000", ""},
        {std::string(400, '9'), ""},
        {"1.2.3", ""},
        {".", ""},
        {"-", ""},
        {"1,5", ""},
        {"12abc", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Both tables are emptied so that the query below sees no line from the previous count.
        h.Exec("delete from G_Wms_TTX_OrderConfirm; delete from G_Wms_TTX_OrderConfirm_Detail");
        service.SetQueryAnswer(
            "GetShipments", "T-001",
            Answer(Shipment({{"ShipmentId", "T-001"}, {"Carrier", "SF"}, {"TrackingNumber", "SF9"}},
                            ItemXml("A-11", "西湖龙井", c.count, "1"))));
        // The delivery succeeds for the refused counts as well; what they lose is the detail line.
        EXPECT_TRUE(h->DeliverTrade(1));
        // group_concat over no rows gives null, which coalesce turns into the "" that stands for
        // no line. The type is part of the text because a count stored as a string could otherwise
        // look the same.
        EXPECT_EQ(h.Scalar("select coalesce(group_concat(typeof(ItemCount) || ItemCount), '') from "
                           "G_Wms_TTX_OrderConfirm_Detail"),
                  c.stored);
    }
}

TEST_F(TtxTradeQuery, DeliverRefusals) {
    // An order that does not exist is turned down without a word, and so is the order below that
    // has no shipment yet.
    EXPECT_FALSE(h->DeliverTrade(99));
    EXPECT_TRUE(h.App().boxes.empty());
    EXPECT_FALSE(h->DeliverTrade(1));  // nothing shipped
    EXPECT_TRUE(h.App().boxes.empty());
    h.Exec("update G_Trade_TradeList set WarehouseID=4 where TradeID=1");
    EXPECT_FALSE(h->DeliverTrade(1));
    EXPECT_EQ(h.BoxTexts(),
              (std::vector<std::string>{"[提示] Zembrin仓库代码: 4\r\n未匹配对应的WMS仓库代码,请在“设置-"
                                        "仓储接口设置-仓库列表中匹配设置。“"}));
    // The single request belongs to the order that was not shipped. The missing order and the
    // unmapped warehouse stop the call before the service is asked.
    EXPECT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(h.Count("select * from G_Wms_TTX_OrderConfirm"), 0);
}

TEST_F(TtxTradeQuery, ARefusalHoldsNoShipment) {
    // The shipment next to the false Success is complete, with a matching number and a line, so
    // the marker alone must keep it from being used.
    const std::string refusal =
        Answer("<Success type=\"bool\">false</Success>" +
               Shipment({{"ShipmentId", "T-001"}, {"Carrier", "SF"}, {"TrackingNumber", "SF009"}},
                        ItemXml("A-11", "西湖龙井", "2", "1")));
    service.SetQueryAnswer("GetShipments", "T-001", refusal);
    EXPECT_FALSE(h->DeliverTrade(1));
    EXPECT_TRUE(h.App().boxes.empty());
    EXPECT_EQ(h.Count("select * from G_Wms_TTX_OrderConfirm"), 0);

    // The answer is bound to the number and so serves this call too. The batch treats the refusal
    // like an order that has not shipped.
    h->QueryTradeStatus("1");
    EXPECT_EQ(h.BoxTexts(),
              (std::vector<std::string>{"[提示] 订单号[T-001]在WMS系统中还未发货,不能更新订单运单号"}));
    // Order 1 keeps its seeded carrier 5 and its null waybill.
    EXPECT_EQ(Shipped(1), "5/null");
}

// A shipment inside a comment is not the service's answer, and one inside CDATA is a text.
TEST_F(TtxTradeQuery, AShipmentOnlyInsideACommentOrCdataIsNone) {
    // Complete and for the right order, so its place in the reply is the only reason to ignore it.
    const std::string shipment =
        Shipment({{"ShipmentId", "T-001"}, {"Carrier", "SF"}, {"TrackingNumber", "SF9"}},
                 ItemXml("A-11", "西湖龙井", "2", "1"));
    for (const std::string& hidden : {"<!-- " + shipment + " -->", "<m><![CDATA[" + shipment + "]]></m>"}) {
        SCOPED_TRACE(hidden);
        // Queued for the one request of this round. Hidden either way, the shipment counts as
        // absent: the delivery is refused silently and stores nothing.
        service.Push(Answer(hidden));
        EXPECT_FALSE(h->DeliverTrade(1));
        EXPECT_TRUE(h.App().boxes.empty());
        EXPECT_EQ(h.Count("select * from G_Wms_TTX_OrderConfirm"), 0);
        EXPECT_EQ(h.Count("select * from G_Wms_TTX_OrderConfirm_Detail"), 0);
    }
}

TEST_F(TtxTradeQuery, TrackShowsTheShipmentAndStartsEmptyEachTime) {
    // Three replies are queued here and the three calls below take them in turn: a full shipment,
    // a sparse one and none.
    service.Push(
        Answer(Shipment({{"Company", "ZMBN01"},
                         {"WareHouse", "HZ01"},
                         {"ShipmentId", "T-001"},
                         {"Carrier", "SF"},
                         {"TrackingNumber", "SF009"},
                         {"ShipmentDate", "2026-03-06 08:00:00"}},
                        ItemXml("A-11", "西湖龙井", "2", "1") + ItemXml("A-12", "安吉白茶", "1", "0"))));
    // A later answer without a date and lines: nothing of the first shows.
    service.Push(Answer(Shipment({{"ShipmentId", "T-001"}, {"Carrier", "SF"}, {"TrackingNumber", "SF010"}})));
    service.Push(Answer(""));
    h->TrackTradeStatus(1);
    h->TrackTradeStatus(1);
    h->TrackTradeStatus(1);

    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[0].caption, "销售出库查询");
    // The date puts a value in every field, which makes anything carried over into the second
    // dialog visible.
    EXPECT_EQ(dialogs[0].values, (Rows{{"货主编码", "ZMBN01"},
                                       {"仓库编码", "HZ01"},
                                       {"出库单号", "T-001"},
                                       {"承运商", "SF"},
                                       {"物流单号", "SF009"},
                                       {"出库时间", "2026-03-06 08:00:00"},
                                       {"出库状态", "已出库"}}));
    EXPECT_EQ(dialogs[0].columns, (std::vector<std::string>{"货品编码", "货品名称", "出库数量", "货品状态"}));
    // The item status "1" shows as 可用 and "0" as 不可用; the counts are shown as they were sent.
    EXPECT_EQ(dialogs[0].rows,
              (Rows{{"A-11", "西湖龙井", "2", "可用"}, {"A-12", "安吉白茶", "1", "不可用"}}));
    // Company and warehouse are blank because this answer does not name them: for a shipped order
    // the dialog shows what the service said.
    EXPECT_EQ(support::Values(dialogs[1]),
              (std::vector<std::string>{"", "", "T-001", "SF", "SF010", "", "已出库"}));
    EXPECT_TRUE(dialogs[1].rows.empty());
    // With no shipment the dialog falls back on the order's own company, warehouse and number, and
    // the state becomes 未出库.
    EXPECT_EQ(support::Values(dialogs[2]),
              (std::vector<std::string>{"ZMBN01", "HZ01", "T-001", "", "", "", "未出库"}));
    EXPECT_TRUE(dialogs[2].rows.empty());
}

// The shipments stand below the answer's document element, whatever the service calls it; an HTML page holds
// none, however it is worded.
TEST_F(TtxTradeQuery, TrackReadsTheShipmentUnderAnyRootAndNoneFromAnHtmlPage) {
    const std::string shipment =
        Shipment({{"ShipmentId", "T-001"}, {"Carrier", "SF"}, {"TrackingNumber", "SF009"}},
                 ItemXml("A-11", "西湖龙井", "2", "1"));
    // The same shipment is read under different root names, and the result must not depend on
    // them.
    for (const support::TReplyBody& form : support::UnderOtherRoots(shipment)) {
        SCOPED_TRACE(form.name);
        dialogs.clear();
        service.Push(form.body);
        h->TrackTradeStatus(1);
        EXPECT_TRUE(h.BoxTexts().empty());
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(support::Values(dialogs[0]),
                  (std::vector<std::string>{"", "", "T-001", "SF", "SF009", "", "已出库"}));
        EXPECT_EQ(dialogs[0].rows, (Rows{{"A-11", "西湖龙井", "2", "可用"}}));
    }
    // The same shipment is offered again inside HTML pages. No dialog may open, and the box says
    // the reply did not come from the service.
    for (const support::TReplyBody& page : support::HtmlPages(shipment)) {
        SCOPED_TRACE(page.name);
        dialogs.clear();
        // Each page brings its own box, so the list must be empty before the call to compare with
        // exactly one.
        h.App().boxes.clear();
        service.Push(page.body);
        h->TrackTradeStatus(1);
        EXPECT_TRUE(dialogs.empty());
        EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{ttxtest::kNotTheService});
    }
}

TEST_F(TtxTradeQuery, AnAnswerThatCannotBeReadIsShown) {
    // A line without its count ends the reading: the line before it stays.
    service.Push(Answer(Shipment(
        {{"ShipmentId", "T-001"}},
        ItemXml("A-11", "西湖龙井", "2", "1") + "<Item><Item>A-12</Item><ItemName>x</ItemName></Item>")));
    service.Push("not xml");
    // The failure marker does not make a reply that is not XML readable: this transport never hands it back.
    service.Push("<QXError><SHIPMENT>");
    // One call for each queued reply.
    h->TrackTradeStatus(1);
    h->TrackTradeStatus(1);
    h->TrackTradeStatus(1);
    // What could not be read shows no shipment state: its box is the only word.
    ASSERT_EQ(dialogs.size(), 1u);
    // The dialog is the first reply's. It opens beside its box because the shipment and one
    // complete line had been read before the faulty one.
    EXPECT_EQ(dialogs[0].rows, (Rows{{"A-11", "西湖龙井", "2", "可用"}}));
    // The boxes stand in the order of the replies: a missing count names the element, and the two
    // bodies that are not XML share one text.
    EXPECT_EQ(h.BoxTexts(), (std::vector<std::string>{"[提示] 异常：出库货品缺少 ItemCount 元素",
                                                      "[提示] 异常：返回的信息不是有效的 XML 文档",
                                                      "[提示] 异常：返回的信息不是有效的 XML 文档"}));
}

TEST_F(TtxTradeQuery, TrackEndsSilentlyWithoutTheOrder) {
    // The order is looked up before the service is asked, so an unknown id costs no request.
    h->TrackTradeStatus(99);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(h.App().boxes.empty());
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(TtxTradeQuery, TrackRefusesAnOrderOfAnUnmappedWarehouse) {
    // The request has to name the warehouse by its mapped code. Without one the call ends in a box
    // and asks nothing.
    h.Exec("update G_Trade_TradeList set WarehouseID=4 where TradeID=1");
    h->TrackTradeStatus(1);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(h.BoxTexts(),
              (std::vector<std::string>{"[提示] Zembrin仓库代码: 4\r\n未匹配对应的WMS仓库代码,请在“设置-"
                                        "仓储接口设置-仓库列表中匹配设置。“"}));
    EXPECT_TRUE(service.Requests().empty());
}

}  // namespace
