// Stock-in bills through the real plug-in: the refusals and their texts, the ReceiptRequest document and the
// cancel.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/ttx/ttx_fixture.h"

namespace {

using ttxtest::TDocument;
using ttxtest::TtxClient;

// Runs the plug-in's stock-in submit and cancel against a scripted WMS service and checks return
// value, message boxes and received requests together. The Submitted wrapper ties the base helper
// to SubmitStockIn and the ReceiptRequest root: it takes a SQL change to the bill data and hands
// back the document that was sent, whose elements are then read by name or path. The refusal tests
// do without it and call the plug-in directly from tables of cases, reseeding the database before
// each so that no case inherits the changes of the one before.
class TtxStockIn : public TtxClient {
protected:
    TDocument Submitted(const std::string& change) {
        return TtxClient::Submitted(&IDodUvef::SubmitStockIn, "ReceiptRequest", change);
    }
};

TEST_F(TtxStockIn, SubmitAnnouncesTheReceiptAndMarksTheBill) {
    const TDocument doc = Submitted("");
    // The flag is read back as text, hence "1" and not a number. The repeated submit at the end of
    // the test relies on it.
    EXPECT_EQ(StockInFlag(), "1");
    // Names are compared as one ordered list, so a missing, extra or moved element fails even when
    // the values are right.
    EXPECT_EQ(TDocument::ChildNames(doc.Root()),
              (std::vector<std::string>{"Company", "WareHouse", "TotalQty", "TotalLines", "ReceiptId",
                                        "ReceiptType", "OrderDate", "Items"}));
    EXPECT_EQ(doc.Value("Company"), "ZMBN01");
    EXPECT_EQ(doc.Value("WareHouse"), "HZ01");
    // The quantity adds up the lines, 5 + 2 = 7, while TotalLines counts them.
    EXPECT_EQ(doc.Value("TotalQty"), "7");
    EXPECT_EQ(doc.Value("TotalLines"), "2");
    EXPECT_EQ(doc.Value("ReceiptId"), "RK-001");
    EXPECT_EQ(doc.Value("ReceiptType"), "采购入库");
    EXPECT_EQ(doc.Value("OrderDate"), "2013-03-05");

    const pugi::xml_node items = doc.Root().child("Items");
    std::vector<std::vector<std::string>> lines;
    for (pugi::xml_node item : items.children()) {
        EXPECT_STREQ(item.name(), "Item");
        std::vector<std::string> line;
        // The inner parentheses matter: they build a std::string first, whereas child.name() + "="
        // would add two character pointers and not compile.
        for (pugi::xml_node child : item.children())
            line.push_back(child.name() + ("=" + xml::AnsiText(child)));
        lines.push_back(line);
    }
    // The second line has no price: no Sprice.
    EXPECT_EQ(lines, (std::vector<std::vector<std::string>>{
                         {"Item=A-11", "ItemName=西湖龙井", "ItemCount=5", "Sprice=12.5"},
                         {"Item=A-12", "ItemName=安吉白茶", "ItemCount=2"},
                     }));

    // Submitted once: refused the second time, with nothing sent.
    EXPECT_FALSE(h->SubmitStockIn(1));
    EXPECT_EQ(h.BoxTexts(),
              (std::vector<std::string>{"[提示] 入库单号: RK-001已提交到WMS系统,不能重复提交。"}));
    // Still the one request of the first submit: the flag stops the second before the service is
    // called.
    EXPECT_EQ(service.Requests().size(), 1u);
}

// The cause has to match as a whole. 采购入库冲销 begins with 采购入库 yet goes out as 其它入库, so a prefix
// comparison would announce a reversal as a purchase. An empty cause takes the same fallback.
TEST_F(TtxStockIn, TheKindOfTheBillGivesTheReceiptType) {
    const struct {
        const char* cause;
        const char* type;
    } cases[] = {{"采购入库", "采购入库"},
                 {"退货入库", "退货入库"},
                 {"调拨入库", "调拨入库"},
                 {"采购入库冲销", "其它入库"},
                 {"", "其它入库"}};
    // Each pass expects a fresh document although a submitted bill is refused, so the loop relies
    // on the helper to start from an unsubmitted bill.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        EXPECT_EQ(Submitted(std::string("update G_Stock_StockIN set theCause='") + c.cause + "'")
                      .Value("ReceiptType"),
                  c.type);
    }
}

TEST_F(TtxStockIn, TheOrderDateIsSentOnlyForARealReceiveDate) {
    // A nullopt means that the document has no OrderDate at all, which differs from an element
    // with empty text. The last case keeps just the date part: 2024-12-31 23:59:59 gives
    // 2024-12-31, with no rounding up to the next day.
    const struct {
        const char* change;
        std::optional<std::string> date;
    } cases[] = {
        {"update G_Stock_StockIN set OperationID=902", std::nullopt},  // received "1900-01-01"
        {"update G_Stock_StockIN set OperationID=999", std::nullopt},  // no purchase order
        // A transfer's OperationID names its transfer bill, even when a purchase order has that number.
        {"update G_Stock_StockIN set theCause='调拨入库'", std::nullopt},
        {"update G_Purchase_Order set RcvDate='' where OrderID=901", std::nullopt},
        {"update G_Purchase_Order set RcvDate='2024-12-31 23:59:59' where OrderID=901", "2024-12-31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        EXPECT_EQ(Submitted(c.change).Value("OrderDate"), c.date);
    }
}

TEST_F(TtxStockIn, PricesAndABillWithoutLines) {
    // Zero is a price and is sent as 0, unlike the missing price of the seeded second line, which
    // drops the element.
    TDocument zero = Submitted("update G_Stock_StockINDetail set Price=0 where RecID=1");
    EXPECT_EQ(zero.Value("Items/Item/Sprice"), "0");

    TDocument empty = Submitted("delete from G_Stock_StockINDetail");
    EXPECT_EQ(TDocument::ChildNames(empty.Root()),
              (std::vector<std::string>{"Company", "WareHouse", "TotalQty", "TotalLines", "ReceiptId",
                                        "ReceiptType", "OrderDate"}));
    // Without lines Items disappears, but TotalQty stays as an empty element and TotalLines is 0.
    // This matches SQL, where a sum over no rows is null and a count is 0.
    EXPECT_EQ(empty.Value("TotalQty"), "");
    EXPECT_EQ(empty.Value("TotalLines"), "0");
}

TEST_F(TtxStockIn, AQuotedOwnerOrWarehouseCodeStillFindsItsGoods) {
    // The apostrophes must reach the queries as data: pasted unescaped into a SQL literal, O'K
    // would end it after the O. Init follows SetCfg so that the plug-in starts with the new owner
    // code.
    h.SetCfg("TTXWMSOwnerCode", "O'K");
    h.Init();
    TDocument doc = Submitted(
        "update G_Wms_TTX_WareHouseList set WMSWarehouseCode='W''1' where WarehouseID=3;"
        "update G_Wms_TTX_GoodsInfo set CompanyID='O''K', WareHouseID='W''1'");
    EXPECT_EQ(doc.Value("Company"), "O'K");
    EXPECT_EQ(doc.Value("WareHouse"), "W'1");
    EXPECT_EQ(doc.Value("Items/Item/Item"), "A-11");
}

TEST_F(TtxStockIn, SubmitRefusals) {
    const std::string warehouseTail =
        "\r\n未匹配对应的WMS仓库代码,请在“设置-仓储接口设置“的仓库列表中匹配设置。“";
    const std::string goodsTail = "\r\n未设置对应的WMS商品资料,请在“设置-仓储接口设置-商品列表中设置上传。“";
    // The stock count stands apart: it shows a box and sends nothing, yet returns true. In the
    // last case the line with a null GoodsID adds no entry to the list, so the box names G-13
    // alone.
    const struct {
        const char* name;
        const char* change;
        int id;
        bool result;
        std::string box;
    } cases[] = {
        {"no bill", "", 2, false, "入库单异常，未找到该单号！ "},
        {"stock count", "update G_Stock_StockIN set theCause='库存盘点'", 1, true,
         "入库单号: RK-001为盘点单据,暂不涉及WMS提交业务,不能提交。"},
        {"already submitted", "update G_Stock_StockIN set bWmsPost=1", 1, false,
         "入库单号: RK-001已提交到WMS系统,不能重复提交。"},
        {"warehouse without a row", "update G_Stock_StockIN set WareHouseID=4", 1, false,
         "Zembrin仓库代码: 4" + warehouseTail},
        {"warehouse with an empty code", "update G_Stock_StockIN set WareHouseID=5", 1, false,
         "Zembrin仓库代码: 5" + warehouseTail},
        // Goods 13 is uploaded for another warehouse only; goods 14 is not in the client's goods view.
        {"goods without a code",
         "insert into G_Stock_StockINDetail(BillID, RecID, GoodsID, SpecID, GoodsCount) values"
         " (1, 3, 13, 0, 1), (1, 4, 14, 0, 1), (1, 5, 12, 1, 1)",
         1, false, "Zembrin以下商品编码: G-13,14,12" + goodsTail},
        {"goods the client no longer holds",
         "insert into G_Stock_StockINDetail(BillID, RecID, GoodsID, SpecID, GoodsCount) values"
         " (1, 3, 13, 0, 1), (1, 4, null, 0, 1)",
         1, false, "Zembrin以下商品编码: G-13" + goodsTail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ttxtest::Seed(h);
        if (*c.change) h.Exec(c.change);
        // Cleared after the data is prepared, so the comparison sees just the boxes of the call
        // below.
        h.App().boxes.clear();
        EXPECT_EQ(h->SubmitStockIn(c.id), c.result);
        EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{"[提示] " + c.box});
        // Requests are not cleared between cases, so one sent by an earlier case would fail here
        // too.
        EXPECT_TRUE(service.Requests().empty());
        // The one flag expected is the one that the case set itself; the other refusals must leave
        // the bills unmarked.
        EXPECT_EQ(h.Scalar("select count(*) from G_Stock_StockIN where bWmsPost=1"),
                  std::string(c.name) == "already submitted" ? "1" : "0");
    }
}

TEST_F(TtxStockIn, CancelWithdrawsTheReceiptWithoutTouchingTheFlag) {
    ASSERT_TRUE(h->CancelStockIn(1));  // never submitted: the request goes all the same
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(service.Requests()[0].subject, "ReceiptCancelRequest");
    const TDocument doc = LastDocument();
    EXPECT_STREQ(doc.Root().name(), "ReceiptCancelRequest");
    // A cancel names the receipt by owner, warehouse and number; quantities and lines are not
    // repeated.
    EXPECT_EQ(TDocument::ChildNames(doc.Root()),
              (std::vector<std::string>{"Company", "WareHouse", "ReceiptId"}));
    EXPECT_EQ(doc.Value("Company"), "ZMBN01");
    EXPECT_EQ(doc.Value("WareHouse"), "HZ01");
    EXPECT_EQ(doc.Value("ReceiptId"), "RK-001");
    EXPECT_EQ(StockInFlag(), "0");

    // With the flag at 1, a refused cancel that reset it would show in the last check. The refusal
    // is queued before the call that consumes it.
    h.Exec("update G_Stock_StockIN set bWmsPost=1");
    service.Push(fake::TtxRefusal("E9", "已收货"));
    EXPECT_FALSE(h->CancelStockIn(1));
    EXPECT_EQ(h.BoxTexts(),
              (std::vector<std::string>{"[提示] 入库单取消接口失败, 错误码: E9, 错误信息: 已收货"}));
    EXPECT_EQ(StockInFlag(), "1");
}

TEST_F(TtxStockIn, CancelRefusals) {
    // Several cases break two rules at once to pin the order of the checks. The purchase reversal
    // has an unmapped warehouse and the stock count is already received, yet both return true
    // without a box, so the kind is looked at first. The received bill also has an unmapped
    // warehouse but reports the receipt, so the status comes before the warehouse.
    const struct {
        const char* name;
        const char* change;
        int id;
        bool result;
        std::vector<std::string> boxes;
    } cases[] = {
        {"no bill", "", 2, false, {}},
        {"purchase reversal",
         "update G_Stock_StockIN set theCause='采购入库冲销', WareHouseID=4",
         1,
         true,
         {}},
        {"transfer reversal", "update G_Stock_StockIN set theCause='调拨入库冲销'", 1, true, {}},
        {"return reversal", "update G_Stock_StockIN set theCause='退货入库冲销'", 1, true, {}},
        {"stock count", "update G_Stock_StockIN set theCause='库存盘点', CurStatus=1", 1, true, {}},
        {"received",
         "update G_Stock_StockIN set CurStatus=1, WareHouseID=4",
         1,
         false,
         {"[提示] 单号: RK-001在WMS系统中已收货，不能取消"}},
        {"warehouse",
         "update G_Stock_StockIN set WareHouseID=4",
         1,
         false,
         {"[提示] Zembrin仓库代码: "
          "4\r\n未匹配对应的WMS仓库代码,请在“设置-仓储接口设置-仓库列表中匹配设置。“"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ttxtest::Seed(h);
        if (*c.change) h.Exec(c.change);
        h.App().boxes.clear();
        EXPECT_EQ(h->CancelStockIn(c.id), c.result);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_TRUE(service.Requests().empty());
    }
}

}  // namespace
