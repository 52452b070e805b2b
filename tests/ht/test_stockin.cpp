// Stock-in bills through the real plug-in: the arrival and return notices with their senders, the refusals,
// the bill's bWmsPost flag, and the cancel.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/ht/ht_fixture.h"

namespace {

using httest::Box;
using httest::HtBills;
using httest::TDocument;
using Names = std::vector<std::string>;
using Values = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Tests of stock-in bills. A test changes rows by SQL through NextCase, calls SubmitStockIn or
// CancelStockIn, and then compares the result, the message boxes, the requests the service
// recorded and the bill's bWmsPost. Bill 1 is the purchase receipt RK-1, bill 2 the sales return
// TH-2, and 99 stands for a bill that does not exist. A refusal has to be checked in all these
// places, because the bare result false does not tell a shown refusal from a silent one.
class HtStockIn : public HtBills {
protected:
    // The flag comes back as text, so tests compare it with "1" or "0". An unchanged bill 1 starts
    // with "0".
    std::string Flag(int id = 1) {
        return h.Scalar("select bWmsPost from G_Stock_StockIN where StockINID=" + std::to_string(id));
    }

    // Submits the bill after the change; the document the service received.
    TDocument Submitted(const std::string& change, int id = 1) {
        // The change must be in the database before the submit. The loops also rely on NextCase to
        // start each case from an unsubmitted bill and an empty request list: a bill whose flag is
        // already 1 is refused, and OnlyRequest would otherwise meet the requests of earlier
        // cases.
        NextCase(change);
        // EXPECT and not ASSERT, because a fatal GoogleTest assertion needs a function returning
        // void. After a failed submit the code therefore runs on, and callers check Loaded()
        // before they look into the document.
        EXPECT_TRUE(h->SubmitStockIn(id));
        EXPECT_TRUE(h.App().boxes.empty());
        return TDocument(OnlyRequest().bizData);
    }

    // Compares the text at each path, with the path in the failure message.
    static void ExpectValues(const TDocument& doc, const Values& values) {
        // The ASSERT leaves only this helper, not the calling test. It keeps an unreadable
        // document from giving one more failure for each path.
        ASSERT_TRUE(doc.Loaded());
        for (const auto& [path, expected] : values) EXPECT_EQ(doc.Value(path), expected) << path;
    }
};

// The whole notice of an unchanged purchase receipt: first the request fields around the document,
// then the element names, then their values, and last the goods lines.
TEST_F(HtStockIn, APurchaseReceiptGoesAsAnArrivalNoticeFromItsSupplier) {
    TDocument doc = Submitted("");
    EXPECT_EQ(Flag(), "1");
    // Submitted hands back only the document, so the fields around it are read from the recorded
    // request.
    const fake::HtRequest r = service.Requests().at(0);
    EXPECT_TRUE(r.signOk);
    EXPECT_EQ(r.Field("serviceType"), "SyncAsnInfo");
    EXPECT_EQ(r.Field("msgType"), "asyn");
    // msgId is the StockINID, whereas asnCode below carries the bill's own number, RK-1.
    EXPECT_EQ(r.Field("msgId"), "1");
    EXPECT_EQ(r.Field("serviceVersion"), "1.0");
    EXPECT_EQ(r.Field("notifyUrl"), "");

    ASSERT_TRUE(doc.Loaded());
    EXPECT_STREQ(doc.Root().name(), "SyncAsnInfo");
    // The name lists are compared as vectors, so the order of the elements counts as well as their
    // presence. A new or moved element fails here even if its value is right.
    EXPECT_EQ(TDocument::ChildNames(doc.Root()),
              (Names{"customerCode", "warehouseCode", "asnCode", "actionType", "extTradeId", "extOrderType",
                     "earliestArrivalTime", "note", "sender", "items"}));
    EXPECT_EQ(TDocument::ChildNames(doc.Root().child("sender")),
              (Names{"name", "postalCode", "phoneNumber", "province", "city", "district", "shippingAddress",
                     "email"}));
    ExpectValues(doc, {
                          {"customerCode", "85000310"},
                          {"warehouseCode", "EC_XM_WH"},
                          {"asnCode", "RK-1"},
                          {"actionType", "ADD"},
                          {"extTradeId", "1"},
                          {"extOrderType", "采购入库"},
                          {"earliestArrivalTime", "2026-03-10 10:00:00"},
                          {"note", "春茶到货"},
                          {"sender/name", "华南茶业"},
                          {"sender/postalCode", "518000"},
                          {"sender/phoneNumber", "0755-26001234"},
                          {"sender/province", "广东省"},
                          {"sender/city", "深圳市"},
                          {"sender/district", "南山区"},
                          {"sender/shippingAddress", "科技园1号"},
                          {"sender/email", "tea@example.com"},
                      });
    // The service knows the goods by their barcode; a notice carries no prices.
    std::vector<Names> items;
    // Checks each item's element names before its texts. The exact list of three names is what
    // shows that no price element is sent.
    for (pugi::xml_node item : doc.Root().child("items").children()) {
        EXPECT_EQ(TDocument::ChildNames(item), (Names{"itemSkuCode", "itemName", "itemQuantity"}));
        items.push_back({xml::AnsiText(item.child("itemSkuCode")), xml::AnsiText(item.child("itemName")),
                         xml::AnsiText(item.child("itemQuantity"))});
    }
    // Quantities go without padding: 20 stays "20" and 5.5 stays "5.5".
    EXPECT_EQ(items, (std::vector<Names>{{"6901234567890", "茶杯", "20"}, {"6902", "茶壶", "5.5"}}));
}

TEST_F(HtStockIn, TheBillKindChoosesTheNotice) {
    // The whole text of theCause decides, not its beginning: 采购入库冲销 starts with 采购入库 but goes as
    // 其它入库, like 库存盘点. Only 退货入库 of these kinds changes the service, the root element and the
    // element that holds the bill number.
    struct Case {
        const char* theCause;
        const char* service;
        const char* codeElement;
        const char* orderType;
        bool purchaseDate;  // the purchase order's RcvDate is the arrival time
    } cases[] = {
        {"采购入库", "SyncAsnInfo", "asnCode", "采购入库", true},
        {"调拨入库", "SyncAsnInfo", "asnCode", "调拨入库", false},
        {"库存盘点", "SyncAsnInfo", "asnCode", "其它入库", false},
        {"采购入库冲销", "SyncAsnInfo", "asnCode", "其它入库", false},
        {"退货入库", "SyncRmaInfo", "rmaCode", "销售退货", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theCause);
        // Read before the submit, so that the time sent can be held between this reading and a
        // second one afterwards. An exact comparison would fail whenever the second changes during
        // the submit.
        const std::string before = httest::NowText();
        // Only theCause changes; OperationID keeps its value. A lookup of the purchase order for
        // another kind would thus show up as 2026-03-10 10:00:00 in place of the current time.
        TDocument doc = Submitted(std::string("update G_Stock_StockIN set theCause='") + c.theCause +
                                  "' where StockINID=1");
        EXPECT_EQ(service.Requests().at(0).Field("serviceType"), c.service);
        ASSERT_TRUE(doc.Loaded());
        EXPECT_STREQ(doc.Root().name(), c.service);
        EXPECT_EQ(doc.Value(c.codeElement), "RK-1");
        EXPECT_EQ(doc.Value("extOrderType"), c.orderType);
        // The return notice has no earliestArrivalTime element, so there is nothing to compare.
        if (std::string(c.service) == "SyncRmaInfo") continue;
        // Only a purchase receipt's OperationID names a purchase order; other kinds arrive now.
        const std::string arrival = doc.Value("earliestArrivalTime").value_or("");
        if (c.purchaseDate) {
            EXPECT_EQ(arrival, "2026-03-10 10:00:00");
        } else {
            // Comparing the times as text works because year, month, day and time stand in that
            // order with fixed widths. A missing element became "" above and fails this lower
            // bound, since "" sorts before any time.
            EXPECT_LE(before, arrival);
            EXPECT_LE(arrival, httest::NowText());
        }
    }
}

TEST_F(HtStockIn, ASalesReturnGoesAsAReturnNoticeFromItsSender) {
    TDocument doc = Submitted("", 2);
    EXPECT_EQ(service.Requests().at(0).Field("msgId"), "2");
    ASSERT_TRUE(doc.Loaded());
    // Compared with the arrival notice, the return notice has rmaCode for asnCode and leaves out
    // the arrival time and the note; its sender has no email.
    EXPECT_EQ(TDocument::ChildNames(doc.Root()),
              (Names{"customerCode", "warehouseCode", "rmaCode", "actionType", "extTradeId", "extOrderType",
                     "sender", "items"}));
    EXPECT_EQ(
        TDocument::ChildNames(doc.Root().child("sender")),
        (Names{"name", "postalCode", "phoneNumber", "province", "city", "district", "shippingAddress"}));
    // extTradeId is 4711 and not the StockINID 2: for a return it comes with the return row that
    // OperationID names, as do the sender's details. The next test shows both missing when that
    // row is not found.
    ExpectValues(doc, {
                          {"rmaCode", "TH-2"},
                          {"actionType", "ADD"},
                          {"extTradeId", "4711"},
                          {"extOrderType", "销售退货"},
                          {"sender/name", "王五"},
                          {"sender/postalCode", "361000"},
                          {"sender/phoneNumber", "13900000001"},
                          {"sender/province", "福建省"},
                          {"sender/city", "厦门市"},
                          {"sender/district", "湖里区"},
                          {"sender/shippingAddress", "金山路1号"},
                          {"items/item/itemSkuCode", "6902"},
                      });
}

TEST_F(HtStockIn, WithoutItsRowsTheNoticeSaysNoSenderAndNoItems) {
    // Five ways to lose the sender: three break the link from a return to its return row, one
    // blanks the supplier's fields and one removes the supplier from the bill. All must end in the
    // same short sender.
    struct Case {
        const char* name;
        std::string change;
        int id;
    } cases[] = {
        {"return without a return row", "update G_Stock_StockIN set OperationID=801 where StockINID=2", 2},
        {"return without OperationID", "update G_Stock_StockIN set OperationID=NULL where StockINID=2", 2},
        {"return whose OperationID is no number",
         "update G_Stock_StockIN set OperationID='800 or 1=1' where StockINID=2", 2},
        {"supplier with a blank name",
         "update G_Cfg_ProviderList set ProviderName='  ', Zip='', Tel=NULL,"
         " Email='', Province='', City='', town='', Adr='  '",
         1},
        {"bill without a supplier row", "update G_Stock_StockIN set ProviderID=NULL where StockINID=1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Further statements are joined to the change, which therefore has no closing semicolon of
        // its own. BillID in the detail table holds the StockINID, here 1 or 2, and not a number
        // such as RK-1. The blank Remark is there to show that a note of spaces counts as no note.
        TDocument doc =
            Submitted(c.change + "; delete from G_Stock_StockINDetail where BillID=" + std::to_string(c.id) +
                          "; update G_Stock_StockIN set Remark='  '",
                      c.id);
        ASSERT_TRUE(doc.Loaded());
        // The sender element is still sent, with 无 as its name, while the empty address elements
        // are left out. A supplier name of two spaces counts as missing too.
        EXPECT_EQ(TDocument::ChildNames(doc.Root().child("sender")), Names{"name"});
        EXPECT_EQ(doc.Value("sender/name"), "无");
        // Without lines the items element is absent, not sent empty.
        EXPECT_FALSE(doc.Value("items"));
        EXPECT_FALSE(doc.Value("note"));
        // Only a return takes extTradeId from another row, so only a return loses it here.
        if (c.id == 2) {
            EXPECT_FALSE(doc.Value("extTradeId"));
        }
    }
    // An OperationID that is no number is never put into a statement.
    NextCase("update G_Stock_StockIN set OperationID='800 or 1=1' where StockINID=2");
    EXPECT_TRUE(h->SubmitStockIn(2));
    // The count is of statements that name the return table. In a condition, "800 or 1=1" would be
    // true for every row and fetch some other customer's return. The value is dropped before a
    // statement is built, and the notice still goes out without a sender.
    EXPECT_EQ(StatementsWith("G_SellBack_List"), 0);
}

TEST_F(HtStockIn, AnArrivalTimeThatCannotBeReadIsTheCurrentTime) {
    // The values are SQL literals with their own quotes, so that the same update can write a NULL,
    // an empty text and a text that is no date.
    for (const char* rcvDate : {"NULL", "''", "'soon'"}) {
        SCOPED_TRACE(rcvDate);
        // The earlier of the two readings between which the sent time must lie.
        const std::string before = httest::NowText();
        TDocument doc = Submitted(std::string("update G_Purchase_Order set RcvDate=") + rcvDate);
        const std::string sent = doc.Value("earliestArrivalTime").value_or("");
        EXPECT_LE(before, sent);
        EXPECT_LE(sent, httest::NowText());
        // The form "2026-03-10 10:00:00" has 19 characters. The two comparisons alone would let a
        // longer text pass, such as a time with fractions of a second.
        EXPECT_EQ(sent.size(), 19u);
    }
}

TEST_F(HtStockIn, RefusalsShowTheirMessageAndSendNothing) {
    const std::string goods =
        "未设置对应的百世汇通WMS商品资料,请在“设置-仓储接口设置-百世汇通仓储设置-商品列表中设置上传。“";
    // Where two refusals apply, the flag wins over the goods. Goods 13 has no upload row and goods
    // 12 an empty skuCode; both count as missing. They are listed as "13,12" because the inserted
    // line has RecID 0 and so comes first, although it was added last. A line whose GoodsID is
    // NULL is refused as well, with an empty list of codes in the message.
    struct Case {
        const char* name;
        std::string change;
        int id;
        std::string box;
    } cases[] = {
        {"missing bill", "", 99, "入库单异常，未找到该单号！ "},
        {"already submitted, before the goods",
         "update G_Stock_StockIN set bWmsPost=1; delete from G_Wms_HT_GoodsInfo", 1,
         "入库单号: RK-1已提交到WMS系统,不能重复提交。"},
        {"goods never uploaded or without code, in line order",
         "update G_Wms_HT_GoodsInfo set skuCode='' where GoodsID=12;"
         "insert into G_Stock_StockINDetail(BillID, RecID, GoodsID, SpecID, GoodsCount) values(1, 0, 13, 0, "
         "1)",
         1, "Zembrin以下商品编码: 13,12\r\n" + goods},
        {"a line without goods",
         "insert into G_Stock_StockINDetail(BillID, RecID, GoodsCount) values(1, 9, 1)", 1,
         "Zembrin以下商品编码: \r\n" + goods},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase(c.change);
        // Read before the call, because the expected flag differs by case: it is 1 for the bill
        // already submitted and must stay so.
        const std::string flag = Flag(c.id);
        EXPECT_FALSE(h->SubmitStockIn(c.id));
        // The comparison of the whole list also proves that a refusal shows one box, not one for
        // each missing goods.
        EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{Box(c.box)});
        EXPECT_TRUE(service.Requests().empty());
        EXPECT_EQ(Flag(c.id), flag);
    }
}

TEST_F(HtStockIn, OnlyAnAcceptedNoticeMarksTheBill) {
    // The flag is a piece of SQL text so that NULL can be a case. Only 1 blocks a submit: bills
    // with 2 or NULL are sent and end with 1.
    struct Case {
        const char* name;
        std::string flag;
        std::optional<fake::HtAnswer> answer;
        bool closed;
        bool accepted;
        std::vector<std::string> boxes;
    } cases[] = {
        {"accepted, flag 2 before", "2", std::nullopt, false, true, {}},
        {"accepted, no flag before", "NULL", std::nullopt, false, true, {}},
        {"refused", "0", fake::HtAnswer::Failure, false, false, {Box("入库单同步接口失败, 错误信息: E01")}},
        {"refused inside bizData",
         "0",
         fake::HtAnswer::BizFailureEncoded,
         false,
         false,
         {Box("入库单同步接口失败, 错误码: E01错误信息: 货主不存在")}},
        {"transport failure", "0", std::nullopt, true, false, {Box("获取接口发生异常！")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase("update G_Stock_StockIN set bWmsPost=" + c.flag);
        // The pushed answer is used for the coming request; without one the service accepts. The
        // plain Failure shows just the code E01 in its box, the failure inside bizData shows both
        // code and text.
        if (c.answer) service.Push(*c.answer, "E01", "货主不存在");
        // Points the plug-in to a port where nothing listens, so that the connection itself fails.
        // After the setting is changed the plug-in is loaded and initialised again, in this order,
        // before the submit.
        if (c.closed) {
            h.SetCfg("WMSHTURL", "http://127.0.0.1:" + std::to_string(fake::ClosedPort()) + "/ht/api");
            h.Reload();
            h.Init();
        }
        EXPECT_EQ(h->SubmitStockIn(1), c.accepted);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        // The database also renders the expected flag, so a NULL is compared in the form in which
        // Scalar returns it. A submit that was not accepted must leave the old value.
        EXPECT_EQ(Flag(), c.accepted ? "1" : h.Scalar("select " + c.flag));
        // Restores the address of the running service. Any case placed after this one would
        // otherwise still talk to the closed port.
        if (c.closed) {
            h.SetCfg("WMSHTURL", service.Url());
            h.Reload();
            h.Init();
        }
    }
}

TEST_F(HtStockIn, CancelRefusesReceivedBillsAndSkipsReversals) {
    // The receipt test (CurStatus 1) comes before the reversal test: the received reversal fulfils
    // both conditions and gets the box, while an unreceived reversal is passed over without a
    // word. A missing bill shows no box either, unlike in SubmitStockIn.
    struct Case {
        const char* name;
        std::string change;
        int id;
        std::vector<std::string> boxes;
    } cases[] = {
        {"missing bill", "", 99, {}},
        {"received",
         "update G_Stock_StockIN set CurStatus=1",
         1,
         {Box("单号:RK-1在WMS系统中已收货，不能取消")}},
        {"received reversal: the receipt test comes first",
         "update G_Stock_StockIN set CurStatus=1, theCause='退货入库冲销'",
         1,
         {Box("单号:RK-1在WMS系统中已收货，不能取消")}},
        {"purchase reversal", "update G_Stock_StockIN set theCause='采购入库冲销'", 1, {}},
        {"transfer reversal", "update G_Stock_StockIN set theCause='调拨入库冲销'", 1, {}},
        {"return reversal", "update G_Stock_StockIN set theCause='退货入库冲销'", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase(c.change);
        // False stands for both outcomes here, refused and skipped, so only the boxes tell them
        // apart. CancelStockOut differs: it returns true for a reversal.
        EXPECT_FALSE(h->CancelStockIn(c.id));
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_TRUE(service.Requests().empty());
    }
}

TEST_F(HtStockIn, CancelWithdrawsTheNoticeOfItsKindAndKeepsTheFlag) {
    struct Case {
        const char* theCause;
        const char* service;
        const char* codeElement;
    } cases[] = {
        {"采购入库", "SyncAsnInfo", "asnCode"},
        {"调拨入库", "SyncAsnInfo", "asnCode"},
        {"库存盘点", "SyncAsnInfo", "asnCode"},
        {"退货入库", "SyncRmaInfo", "rmaCode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theCause);
        // The update has no where clause, but only bill 1 is cancelled, also as 退货入库. It is then
        // sent with rmaCode RK-1, which shows that theCause alone picks the notice and that no
        // return row is needed for a cancel.
        NextCase(std::string("update G_Stock_StockIN set bWmsPost=1, theCause='") + c.theCause + "'");
        EXPECT_TRUE(h->CancelStockIn(1));
        EXPECT_TRUE(h.App().boxes.empty());
        // The flag stays 1 after an accepted cancel. Since SubmitStockIn refuses a bill with flag
        // 1, a cancelled bill cannot simply be submitted again.
        EXPECT_EQ(Flag(), "1");
        const fake::HtRequest r = OnlyRequest();
        EXPECT_TRUE(r.signOk);
        EXPECT_EQ(r.Field("serviceType"), c.service);
        EXPECT_EQ(r.Field("msgId"), "1");
        TDocument doc(r.bizData);
        ASSERT_TRUE(doc.Loaded());
        EXPECT_STREQ(doc.Root().name(), c.service);
        // A cancel carries only what identifies the notice, and the action. Sender, items and
        // extTradeId would fail this comparison.
        EXPECT_EQ(TDocument::ChildNames(doc.Root()),
                  (Names{"customerCode", "warehouseCode", c.codeElement, "actionType"}));
        ExpectValues(doc, {{"customerCode", "85000310"},
                           {"warehouseCode", "EC_XM_WH"},
                           {c.codeElement, "RK-1"},
                           {"actionType", "CANCEL"}});
    }
    // Never submitted, the bill is cancelled all the same; the service's answer decides.
    NextCase();
    // NextCase without a change leaves the flag at 0, so this cancel is for a bill that was not
    // submitted. The request still goes out and meets the pushed refusal.
    service.Push(fake::HtAnswer::Failure, "E09");
    EXPECT_FALSE(h->CancelStockIn(1));
    EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{Box("入库单取消失败, 错误信息: E09")});
    EXPECT_EQ(Flag(), "0");
}

TEST_F(HtStockIn, TheDebugLogHoldsTheNoticesAndReplies) {
    // IsDebug is written to the ini file first, and the plug-in is then loaded and initialised
    // again so that it works with the new setting.
    h.WriteIni("[Default]\r\nIsDebug=1\r\n");
    h.Reload();
    h.Init();
    // Both kinds are submitted and cancelled, because each has request captions of its own. ASSERT
    // stops at the first failure, as the log would then lack the texts searched for below.
    ASSERT_TRUE(h->SubmitStockIn(1));
    ASSERT_TRUE(h->SubmitStockIn(2));
    ASSERT_TRUE(h->CancelStockIn(1));
    ASSERT_TRUE(h->CancelStockIn(2));
    const std::string log = h.LogText("HTLog");
    // The captions are matched exactly, including the space before <?xml that the cancel requests
    // have and the submit requests do not. With <?xml in the search text, a caption without its
    // document does not pass.
    for (const char* caption : {":入库单同步接口请求xml:<?xml", ":销售退货入库单同步接口请求xml:<?xml",
                                ":入库单同步接口响应xml:", ":入库单取消请求xml: <?xml",
                                ":销售退货单取消请求xml: <?xml", ":入库单取消响应xml:"})
        EXPECT_NE(log.find(caption), std::string::npos) << caption;
    // Debug mode may write whole documents to the log, but the partner key must not appear in it.
    EXPECT_EQ(log.find(httest::kPartnerKey), std::string::npos);
}

}  // namespace
