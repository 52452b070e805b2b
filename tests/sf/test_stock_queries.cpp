// What stock-in and stock-out status queries share, run for both kinds against the fake SF service: the
// request and the dialog of a bill, the state words, the walk of the reply (what ends it, which texts win,
// what is passed over), a fresh start for every bill, and no dialog when the query fails.

#include <gtest/gtest.h>

#include "sf_query_fixture.h"

namespace sftest {
namespace {

using fake::Fields;
using fake::StockOrderInfo;

// What tells the two kinds apart in their query's reply and dialog.
struct BillKind {
    // Chooses the table and the call: Add and Query branch on it, while the other members hold
    // only inputs and expected texts.
    bool stockIn;
    const char* name;
    // Both builders take the planned quantity before the done one, so the tests can make an item
    // for either kind with the same call. The dialog shows them the other way round: planned "6",
    // done "5" reads "5", "6" in a row.
    Fields (*item)(const std::string& sku, const std::string& descr, const std::string& planned,
                   const std::string& done);
    const char* prefix;                                       // of the bill number
    const char* plannedTag;                                   // the required quantity
    const char* doneWord;                                     // the dialog's word for STATUS 10
    const char* openWord;                                     // for STATUS 00
    std::vector<std::pair<const char*, const char*>> states;  // every STATUS and its word
    const char* otherCause;                                   // a second kind of bill of its table
    // Ends right where the error code follows, so a case appends "Q01 错误描述: ..." directly; a
    // refusal without a code continues with the blank before 错误描述.
    const char* failureText;                                  // of a refused query
    const char* messageId;                                    // of the query of the bill Add makes
    const char* caption;                                      // of its dialog
    const char* billWord;                                     // "入库" or "出库" in the dialog's labels
    const char* doneColumn;                                   // the dialog's column of the done quantity
};

// Every TEST_P below runs once per BillKind. Add and Query hide which table and which client
// method are meant, so a test body names neither and takes the expected words from GetParam().
class SfStockQueries : public SfQueryTest, public ::testing::WithParamInterface<BillKind> {
protected:
    // The default cause goes with the messageId and caption of the BillKind. A test that passes
    // another cause can't compare against those two.
    void Add(int id, int warehouseId = 3, const char* theCause = nullptr) {
        if (GetParam().stockIn)
            AddStockIn(id, theCause ? theCause : "采购入库", warehouseId);
        else
            AddStockOut(id, theCause ? theCause : "采购退货", warehouseId);
    }
    // Gives no result back: what the query did is read from the requests at sf, from dialogs and
    // from the message boxes.
    void Query(int id) {
        if (GetParam().stockIn)
            h->QueryStockInStatus(id);
        else
            h->QueryStockOutStatus(id);
    }
};

TEST_P(SfStockQueries, ShowsTheStateAndLinesOfTheBill) {
    const BillKind& kind = GetParam();
    const std::string no = std::string(kind.prefix) + "1";
    Add(1);
    // The reply has to be queued before the query runs. The second item is written out by hand
    // because kind.item always sets a done quantity, and this one must lack it.
    sf.Push(
        fake::SfStatus({StockOrderInfo(no, "10", "W100",
                                       {kind.item("110", "红茶", "6", "5"),
                                        {{"SKU", "120"}, {"DESCR_C", "绿茶"}, {kind.plannedTag, "2"}}})}));
    Query(1);

    fake::SfRequest r = sf.Last();
    EXPECT_EQ(r.method, "queryStatus");
    EXPECT_EQ(r.messageId, kind.messageId);
    EXPECT_EQ(r.stdNo, "QUERY");
    EXPECT_STREQ(r.Root().name(), "queryData");
    EXPECT_STREQ(r.Header().name(), "ordernos");
    // The shop's warehouse 3 goes out as its mapped code SZ01, not as the number in the bill.
    EXPECT_EQ(r.HeaderFields(),
              (Fields{{"ORDERNO", no}, {"WAREHOUSEID", "SZ01"}, {"CUSTOMERID", kCargoOwner}}));

    EXPECT_TRUE(h.App().boxes.empty());
    // ASSERT rather than EXPECT: dialogs[0] is read next and doesn't exist when no dialog was
    // shown.
    ASSERT_EQ(dialogs.size(), 1u);
    const ShownDialog& d = dialogs[0];
    const std::string word = kind.billWord;
    EXPECT_EQ(d.caption, kind.caption);
    EXPECT_EQ(d.values, (Rows{{"WMS" + word + "单号", "W100"},
                              {"Zembrin" + word + "单号", no},
                              {word + "单状态", kind.doneWord}}));
    EXPECT_EQ(d.columns, (std::vector<std::string>{"商品编码", "商品名称", kind.doneColumn, "预期数量"}));
    // Done before planned; a missing done quantity reads "0".
    EXPECT_EQ(d.rows, (Rows{{"110", "红茶", "5", "6"}, {"120", "绿茶", "0", "2"}}));
}

TEST_P(SfStockQueries, StateWords) {
    const BillKind& kind = GetParam();
    const std::string no = std::string(kind.prefix) + "1";
    Add(1);
    // One bill serves all rounds, since only the STATUS in the reply changes. NextCase has to come
    // first in each round: the check for exactly one dialog would fail in the second round if the
    // first one's dialog were still there.
    for (const auto& [status, word] : kind.states) {
        SCOPED_TRACE(std::string("STATUS '") + status + "'");
        NextCase();
        sf.Push(fake::SfStatus({StockOrderInfo(no, status, "W1")}));
        Query(1);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(Values(dialogs[0]), (std::vector<std::string>{"W1", no, word}));
    }
    NextCase();
    // Written as plain fields because StockOrderInfo always takes a status. A missing STATUS has
    // to read like an unknown one, 已取消, and the two numbers must still be shown.
    sf.Push(fake::SfStatus({{{{"ORDERNO", no}, {"WMSNO", "W1"}}, std::nullopt}}));
    Query(1);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(Values(dialogs[0]), (std::vector<std::string>{"W1", no, "已取消"})) << "no STATUS";
}

TEST_P(SfStockQueries, WalkOfTheReply) {
    const BillKind& kind = GetParam();
    // The quantities of b differ, planned "2" and done "0", so its row {"B", "乙", "0", "2"} would
    // show swapped columns; those of a are equal and would not.
    const Fields a = kind.item("A", "甲", "1", "1");
    const Fields b = kind.item("B", "乙", "2", "0");
    // Takes the item by value, so a and b stay whole for the cases that follow.
    auto without = [](Fields item, const std::string& name) {
        std::erase_if(item, [&](const auto& field) { return field.first == name; });
        return item;
    };
    const std::string no1 = std::string(kind.prefix) + "1", no2 = std::string(kind.prefix) + "2";
    // values holds the dialog's three head texts in order: the WMS number, the bill number and the
    // state word.
    struct Case {
        std::string name;
        fake::Answer reply;
        std::vector<std::string> values;
        Rows rows;
    };
    // In the first case a complete b follows the broken one and still isn't listed, so the walk
    // stops there instead of skipping an item. In the third the stop reaches further: the second
    // orderinfo brings neither its row nor its W2, no2 and STATUS 10, and the state stays that of
    // "00". With two whole orderinfo, the second gives only a STATUS, so W1 and no1 remain while
    // the word changes from open to done.
    const std::vector<Case> cases = {
        {"an item without goods code ends the walk",
         fake::SfStatus({StockOrderInfo(no1, "10", "W1", {a, without(b, "SKU"), b})}),
         {"W1", no1, kind.doneWord},
         {{"A", "甲", "1", "1"}}},
        {"so does one without description",
         fake::SfStatus({StockOrderInfo(no1, "10", "W1", {a, without(b, "DESCR_C")})}),
         {"W1", no1, kind.doneWord},
         {{"A", "甲", "1", "1"}}},
        {std::string("and one without ") + kind.plannedTag + ", also for the orderinfo after it",
         fake::SfStatus({StockOrderInfo(no1, "00", "W1", {without(a, kind.plannedTag)}),
                         StockOrderInfo(no2, "10", "W2", {b})}),
         {"W1", no1, kind.openWord},
         {}},
        {"two orderinfo: the later texts win where given, the items of both are listed",
         fake::SfStatus({StockOrderInfo(no1, "00", "W1", {a}), {{{"STATUS", "10"}}, std::vector<Fields>{b}}}),
         {"W1", no1, kind.doneWord},
         {{"A", "甲", "1", "1"}, {"B", "乙", "0", "2"}}},
        {"an orderinfo without items",
         fake::SfStatus({StockOrderInfo(no1, "10", "W1")}),
         {"W1", no1, kind.doneWord},
         {}},
        {"other elements beside the items are passed over",
         fake::SfXml("<returnFlag>1</returnFlag><note/><ordernos><other/><orderinfo><WMSNO>W1</WMSNO><items>"
                     "<other/><item>" +
                     fake::XmlElements(a) + "</item></items></orderinfo></ordernos>"),
         {"W1", "", "已取消"},
         {{"A", "甲", "1", "1"}}},
        {"no ordernos", fake::SfSuccess(), {"", "", "已取消"}, {}},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case asks about a bill of its own, but the replies keep naming no1. The fourth case
        // queries bill 4 and still expects no1, so the number in the dialog comes from the reply
        // and not from the bill asked for.
        Add(++id);
        NextCase();
        sf.Push(c.reply);
        Query(id);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(Values(dialogs[0]), c.values);
        EXPECT_EQ(dialogs[0].rows, c.rows);
        EXPECT_TRUE(h.App().boxes.empty());
    }
}

// Each query starts from nothing: a reply that leaves a value out shows it empty, not the last bill's.
TEST_P(SfStockQueries, NothingOfTheLastBillLeaksIntoTheNext) {
    const BillKind& kind = GetParam();
    Add(1);
    Add(2);
    sf.Push(fake::SfStatus(
        {StockOrderInfo(std::string(kind.prefix) + "1", "10", "W1", {kind.item("A", "甲", "1", "1")})}));
    // Replies are used in the order they were pushed, so this one answers the query of bill 2. It
    // leaves out ORDERNO, STATUS and the items, each of which the first reply had filled.
    sf.Push(fake::SfStatus({{{{"WMSNO", "W2"}}, std::nullopt}}));
    Query(1);
    // No NextCase in between: both queries must run on the same client, and the second dialog is
    // found at index 1.
    Query(2);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(Values(dialogs[1]), (std::vector<std::string>{"W2", "", "已取消"}));
    EXPECT_TRUE(dialogs[1].rows.empty());
}

TEST_P(SfStockQueries, NoDialogWhenTheQueryFails) {
    const BillKind& kind = GetParam();
    // An empty code is a different case from a missing row: warehouse 5 is mapped to nothing,
    // warehouse 4 isn't mapped at all. Both must end in the same kind of box, naming the
    // warehouse.
    MapWarehouse(5, "");
    Add(1);
    Add(2, 4);                   // no mapping row
    Add(3, 5, kind.otherCause);  // a mapping row without code
    struct Case {
        const char* name;
        int id;
        std::optional<fake::Answer> reply;  // none: nothing may be sent
        Boxes boxes;
    };
    // Failures are not all reported. An unknown bill sends nothing and shows nothing, and a page
    // that isn't XML was sent for but ends silently too. The refusal with STATUS 10 carries a
    // usable orderinfo and must still open no dialog; its box has an empty code and description.
    const std::vector<Case> cases = {
        {"unknown bill", 99, std::nullopt, {}},
        {"unmapped warehouse", 2, std::nullopt, {WarehouseBox("4")}},
        {"warehouse code empty", 3, std::nullopt, {WarehouseBox("5")}},
        {"refusal",
         1,
         fake::SfRefusal("Q01", "单据不存在"),
         {Box(std::string(kind.failureText) + "Q01 错误描述: 单据不存在")}},
        {"refusal with STATUS 10",
         1,
         fake::SfStatus({StockOrderInfo(std::string(kind.prefix) + "1", "10", "W1")}, "0"),
         {Box(std::string(kind.failureText) + " 错误描述: ")}},
        {"transport failure",
         1,
         fake::ServerError(),
         {Box("获取接口发生异常: HTTP/1.1 500 Internal Server Error")}},
        {"not XML", 1, fake::HtmlPage(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        // A reply is queued only where a request is expected, so none is left over to answer a
        // later case by mistake.
        if (c.reply) sf.Push(*c.reply);
        Query(c.id);
        // A warehouse without a code has to stop the query before it is sent; the other failures
        // come from the answer, after exactly one request.
        EXPECT_EQ(Sent(), c.reply ? 1u : 0u);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_TRUE(dialogs.empty());
    }
    EXPECT_TRUE(Writes().empty());
}

// The states hold near misses on purpose: "10 ", "0", "088" and the empty text all read 已取消, so a
// STATUS is compared as exact text, neither trimmed nor read as a number. "88" is where the kinds
// part: cancelled for stock-in, but 已冻结 for stock-out. A new status belongs in both lists.
INSTANTIATE_TEST_SUITE_P(Kinds, SfStockQueries,
                         ::testing::Values(BillKind{true,
                                                    "StockIn",
                                                    fake::StockInItem,
                                                    "R",
                                                    "EXPECTEDQTY_EACH",
                                                    "已收货",
                                                    "未收货",
                                                    {{"00", "未收货"},
                                                     {"10", "已收货"},
                                                     {"88", "已取消"},
                                                     {"20", "已取消"},
                                                     {"", "已取消"},
                                                     {"10 ", "已取消"},
                                                     {"0", "已取消"}},
                                                    "退货入库",
                                                    "入库单查询失败, 错误码: ",
                                                    "104Q",
                                                    "采购入库查询",
                                                    "入库",
                                                    "实际验收数量"},
                                           BillKind{false,
                                                    "StockOut",
                                                    fake::StockOutItem,
                                                    "C",
                                                    "QTYORDERED_EACH",
                                                    "已出库",
                                                    "未出库",
                                                    {{"00", "未出库"},
                                                     {"10", "已出库"},
                                                     {"88", "已冻结"},
                                                     {"20", "已取消"},
                                                     {"", "已取消"},
                                                     {"088", "已取消"}},
                                                    "销售出库",
                                                    "出库单查询失败, 错误码: ",
                                                    "104REQ",
                                                    "采购退货查询",
                                                    "出库",
                                                    "实际发运数量"}),
                         [](const ::testing::TestParamInfo<BillKind>& kind) {
                             // Becomes the end of the test name, as in StateWords/StockIn.
                             // GoogleTest wants these names unique and made of letters and digits,
                             // so the Chinese words of a kind wouldn't do.
                             return std::string(kind.param.name);
                         });

}  // namespace
}  // namespace sftest
