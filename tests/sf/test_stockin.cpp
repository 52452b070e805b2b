// Stock-in bills: SubmitStockIn and CancelStockIn against the fake SF service.

#include <gtest/gtest.h>

#include "sf_fixture.h"

namespace sftest {
namespace {

// The helpers write rows straight into the shop's tables. A test then calls the client through h
// and checks three places: the request at sf, the message boxes and the bill's bWmsPost flag.
class SfStockIn : public SfTest {
protected:
    // A bill of that kind from supplier 301, carrier 4, warehouse 3; OperationID 900.
    void AddBill(int id, const std::string& theCause, const std::string& extra = "") {
        // The fixed values come back in the expected documents, 250.5 as h_EDI_01 and 备注 as NOTES,
        // so a change here has to be made there too. bWmsPost isn't set, which leaves a new bill
        // with a null flag.
        h.Exec(
            "insert into G_Stock_StockIN(StockINID, BillID, theCause, OperationID, WareHouseID, ProviderID, "
            "LogisticID, GoodsTotal, Remark, regDate) values(" +
            text::IntToStr(id) + ", 'R" + text::IntToStr(id) + "', '" + theCause +
            "', 900, 3, 301, 4, 250.5, '备注', '2026-02-01 09:30:00')");
        // extra is the assignment part of an UPDATE, such as "regDate=null", and can replace any
        // value just inserted. The row is found by StockINID, so even "BillID=''" works.
        if (!extra.empty())
            h.Exec("update G_Stock_StockIN set " + extra + " where StockINID=" + text::IntToStr(id));
    }
    // In the detail table BillID holds the number of the bill, its StockINID, and not the text
    // 'R1' that the column of the same name holds in G_Stock_StockIN.
    void AddLine(int billId, int recNo, int goodsId) {
        h.Exec(
            "insert into G_Stock_StockINDetail(BillID, RecNo, GoodsID, SpecID, GoodsCount, Price) values(" +
            text::IntToStr(billId) + ", " + text::IntToStr(recNo) + ", " + text::IntToStr(goodsId) +
            ", 0, 4, 3.25)");
    }
    void AddPurchaseOrder(int orderId, const std::string& rcvDate) {
        // The word "null" becomes a real SQL null, and anything else is quoted, so an empty
        // rcvDate is stored as an empty text. The arrival test needs both.
        h.Exec("insert into G_Purchase_Order(OrderID, RcvDate) values(" + text::IntToStr(orderId) + ", " +
               (rcvDate == "null" ? rcvDate : "'" + rcvDate + "'") + ")");
    }
    // coalesce keeps a flag that was never set ("null") apart from a stored 0 or 1.
    std::string Flag(int id) {
        return h.Scalar("select coalesce(bWmsPost, 'null') from G_Stock_StockIN where StockINID=" +
                        text::IntToStr(id));
    }
};

TEST_F(SfStockIn, SubmitSendsTheNotice) {
    AddSupplier(301);
    // 900 is the OperationID that AddBill gives every bill; this match is what brings the receive
    // date into the notice.
    AddPurchaseOrder(900, "2026-02-10 16:00:00");
    AddSku(11, 0, "OWN");
    // Owners that differ only in case count as one, so the bill is accepted. The header can carry
    // only one of them, while each line keeps its own spelling.
    AddSku(12, 0, "own");
    AddBill(1, "采购入库");
    AddLine(1, 1, 11);
    AddLine(1, 2, 12);
    // No reply was pushed: the fake service accepts a request when nothing is queued for it.
    EXPECT_TRUE(h->SubmitStockIn(1));
    EXPECT_TRUE(h.App().boxes.empty());
    EXPECT_EQ(Flag(1), "1");

    fake::SfRequest r = sf.Last();
    EXPECT_EQ(r.method, "putASNData");
    EXPECT_EQ(r.stdNo, "ASN");
    EXPECT_STREQ(r.Root().name(), "putASNData");
    EXPECT_STREQ(r.Header().name(), "wmsASNHeaders");
    // WAREHOUSEID is the shop's own number 3 here; no mapped code is used for a stock-in notice.
    EXPECT_EQ(r.HeaderFields(), (fake::Fields{{"ASNTYPE", "CM"},
                                              {"CUSTOMERID", "own"},  // the last line's owner
                                              {"WAREHOUSEID", "3"},
                                              {"ASNCREATIONTIME", "2026-02-01 09:30:00"},
                                              {"EXPECTEDARRIVETIME1", "2026-02-10 16:00:00"},
                                              {"ASNREFERENCE1", "R1"},
                                              {"ASNREFERENCE2", "1"},
                                              {"CARRIERID", "4"},
                                              {"NOTES", "备注"},
                                              {"SUPPLIERID", "301"},
                                              {"SUPPLIER_CITY", "深圳"},
                                              {"SUPPLIER_PROVINCE", "广东"},
                                              {"SUPPLIER_COUNTRY", "中国"},
                                              {"SUPPLIER_ZIP", "518000"},
                                              {"h_EDI_01", "250.5"}}));
    EXPECT_EQ(r.Lines(), (std::vector<fake::Fields>{
                             {{"ASNLINENO", "1"},
                              {"CUSTOMERID", "OWN"},
                              {"SKU", "110"},
                              {"EXPECTEDQTY_EACH", "4"},
                              {"d_EDI_01", "3.25"}},
                             {{"ASNLINENO", "2"},
                              {"CUSTOMERID", "own"},
                              {"SKU", "120"},
                              {"EXPECTEDQTY_EACH", "4"},
                              {"d_EDI_01", "3.25"}},
                         }));
}

TEST_F(SfStockIn, TypeAndMessageCodesFollowTheCause) {
    struct Case {
        const char* theCause;
        const char* asnType;
        const char* submitId;
        const char* cancelId;
    };
    // The last two causes only resemble 采购入库, one with a longer ending and one with a trailing
    // blank. Both fall to the QT codes, so the cause is compared whole. The cancel code of that
    // group can't be built by adding a C to the submit code: 104QT goes with 105QTC.
    const std::vector<Case> cases = {
        {"采购入库", "CM", "104", "104C"},         {"退货入库", "RT", "106RE", "106REC"},
        {"调拨入库", "QT", "104QT", "105QTC"},     {"库存盘点", "QT", "104QT", "105QTC"},
        {"采购入库冲销", "QT", "104QT", "105QTC"}, {"采购入库 ", "QT", "104QT", "105QTC"},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theCause);
        AddBill(++id, c.theCause);
        ASSERT_TRUE(h->SubmitStockIn(id));
        fake::SfRequest submit = sf.Last();
        EXPECT_EQ(submit.messageId, c.submitId);
        EXPECT_EQ(fake::ChildText(submit.Header(), "ASNTYPE"), c.asnType);
        // Cancels the bill just submitted, so a set bWmsPost must not stop a cancel. The submit
        // request was copied and checked before, because sf.Last() now gives the cancel.
        ASSERT_TRUE(h->CancelStockIn(id));
        fake::SfRequest cancel = sf.Last();
        EXPECT_EQ(cancel.method, "processCancel");
        EXPECT_EQ(cancel.messageId, c.cancelId);
        EXPECT_EQ(cancel.stdNo, "CANCEL");
    }
}

TEST_F(SfStockIn, ExpectedArrivalFromThePurchaseOrderOfAPurchaseReceiptOnly) {
    struct Case {
        const char* name;
        const char* theCause;
        const char* rcvDate;  // of purchase order 900; nullptr: no purchase order
        const char* sent;
    };
    const char* regDate = "2026-02-01 09:30:00";
    // 1900-01-01 itself still counts as no date, and the bill's regDate is sent instead. A date
    // without a time is filled up to midnight: "2026-02-10" goes out as "2026-02-10 00:00:00".
    const std::vector<Case> cases = {
        {"receive date", "采购入库", "2026-02-10", "2026-02-10 00:00:00"},
        {"receive date and time", "采购入库", "2026-02-10 16:05:07", "2026-02-10 16:05:07"},
        {"1900-01-01 is none", "采购入库", "1900-01-01", regDate},
        {"earlier is none", "采购入库", "1899-12-30 00:00:00", regDate},
        {"empty", "采购入库", "", regDate},
        {"null", "采购入库", "null", regDate},
        {"no purchase order", "采购入库", nullptr, regDate},
        // OperationID of other kinds names a sales return or a transfer, never a purchase order.
        {"sales return", "退货入库", "2026-02-10 16:05:07", regDate},
        {"transfer", "调拨入库", "2026-02-10 16:05:07", regDate},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All bills share OperationID 900, so the order of the round before would otherwise be
        // found again, and "no purchase order" would not be tested.
        h.Exec("delete from G_Purchase_Order");
        if (c.rcvDate) AddPurchaseOrder(900, c.rcvDate);
        AddBill(++id, c.theCause);
        ASSERT_TRUE(h->SubmitStockIn(id));
        EXPECT_EQ(fake::ChildText(sf.Last().Header(), "EXPECTEDARRIVETIME1"), c.sent);
    }
}

TEST_F(SfStockIn, SupplierFieldsOnlyFromAnUploadedSupplier) {
    // With no supplier of the right type, the id, city, province and zip are left out, but
    // SUPPLIER_COUNTRY is still sent as 中国: it doesn't depend on the supplier.
    AddSupplier(301, "CU");  // uploaded, but not as a supplier
    // An empty remark leaves NOTES out of the header instead of sending it empty.
    AddBill(1, "采购入库", "Remark=''");
    ASSERT_TRUE(h->SubmitStockIn(1));
    // No lines: no owner and no detailsItem either.
    EXPECT_EQ(sf.Last().HeaderFields(), (fake::Fields{{"ASNTYPE", "CM"},
                                                      {"WAREHOUSEID", "3"},
                                                      {"ASNCREATIONTIME", "2026-02-01 09:30:00"},
                                                      {"EXPECTEDARRIVETIME1", "2026-02-01 09:30:00"},
                                                      {"ASNREFERENCE1", "R1"},
                                                      {"ASNREFERENCE2", "1"},
                                                      {"CARRIERID", "4"},
                                                      {"SUPPLIER_COUNTRY", "中国"},
                                                      {"h_EDI_01", "250.5"}}));
    EXPECT_TRUE(sf.Last().Lines().empty());
    EXPECT_EQ(Flag(1), "1");
}

TEST_F(SfStockIn, Refusals) {
    AddOwnedSkus();
    const std::string missing = kMissingSku;
    const std::string owners = "\r\n存在不同货主ID的商品, 同一个单据只能审请同个货主ID的商品。";
    struct Case {
        const char* name;
        const char* extra;
        std::vector<int> goods;
        Boxes boxes;  // none: submitted
    };
    // The boxes name bills R1, R3 and R4 after the position of their case, so a case put in
    // between shifts those numbers. The first case uses goods 12, which has no SF code, yet
    // expects only the box about the repeated submit: that check comes first. Goods without a code
    // are listed once per line, hence "12,12". A flag of 0 counts as not submitted, like null.
    const std::vector<Case> cases = {
        {"already submitted", "bWmsPost=1", {12}, {Box("入库单号: R1已提交到WMS系统,不能重复提交。")}},
        {"the same goods twice without SF code",
         "",
         {12, 13, 12},
         {Box("Zembrin以下商品编码: 12,12" + missing)}},
        {"A and B", "", {13, 16}, {Box("Zembrin入库单编号: R3" + owners)}},
        {"A and no owner", "", {13, 17}, {Box("Zembrin入库单编号: R4" + owners)}},
        {"A and a", "", {13, 18}, {}},
        {"A and A", "bWmsPost=0", {13, 13}, {}},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddBill(++id, "采购入库", c.extra);
        int rec = 0;
        for (int goodsId : c.goods) AddLine(id, ++rec, goodsId);
        h.App().boxes.clear();
        // The service keeps counting over all cases, so each round compares with the count at its
        // start.
        std::size_t sent = sf.Count();
        bool submitted = c.boxes.empty();
        EXPECT_EQ(h->SubmitStockIn(id), submitted);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_EQ(sf.Count(), sent + (submitted ? 1 : 0));
    }
    EXPECT_FALSE(Ran("where a.BillID=1"));  // the submitted bill was refused before its lines were read
    // One write for each of the two accepted cases, "A and a" and "A and A"; a refused bill is
    // left untouched. The rows inserted by the helpers don't count.
    EXPECT_EQ(Writes().size(), 2u);
}

TEST_F(SfStockIn, RefusedNoticeLeavesTheBill) {
    AddBill(1, "采购入库");
    sf.Push(fake::SfRefusal("ASN01", "供应商不存在"));
    EXPECT_FALSE(h->SubmitStockIn(1));
    EXPECT_EQ(h.BoxTexts(), Boxes{Box("入库单申请失败, 错误码: ASN01 错误描述: 供应商不存在")});
    // The flag is set only after the service accepted the notice. A refused bill stays open and
    // can be submitted again.
    EXPECT_EQ(Flag(1), "null");
    EXPECT_TRUE(Writes().empty());
}

TEST_F(SfStockIn, CancelSendsTheBillAndWritesNothing) {
    AddBill(1, "退货入库", "bWmsPost=1");
    h.SetCfg("WMSSFCUSTID", "LATER");  // the cancel uses the value read at Init
    EXPECT_TRUE(h->CancelStockIn(1));
    EXPECT_TRUE(h.App().boxes.empty());
    fake::SfRequest r = sf.Last();
    EXPECT_STREQ(r.Root().name(), "cancelData");
    EXPECT_EQ(r.HeaderFields(),
              (fake::Fields{{"ORDERNO", "R1"}, {"WAREHOUSEID", "3"}, {"CUSTOMERID", kCargoOwner}}));
    EXPECT_TRUE(Writes().empty());
    // A successful cancel doesn't take the flag back, so the bill still counts as submitted.
    EXPECT_EQ(Flag(1), "1");

    // Without a bill number, ORDERNO is left out and the request is sent all the same. This bill
    // was never submitted either, which doesn't hold back the cancel.
    AddBill(2, "采购入库", "BillID=''");
    sf.Push(fake::SfRefusal("C1", "已收货"));
    EXPECT_FALSE(h->CancelStockIn(2));
    EXPECT_EQ(sf.Last().HeaderFields(), (fake::Fields{{"WAREHOUSEID", "3"}, {"CUSTOMERID", kCargoOwner}}));
    EXPECT_EQ(h.BoxTexts(), Boxes{Box("入库单取消失败, 错误码: C1 错误描述: 已收货")});
    EXPECT_TRUE(Writes().empty());
}

TEST_F(SfStockIn, ReceivedBillIsNotCancelled) {
    // CurStatus is the shop's own record of the receipt, so the cancel is refused without asking
    // the service.
    AddBill(1, "采购入库", "CurStatus=1");
    EXPECT_FALSE(h->CancelStockIn(1));
    EXPECT_EQ(h.BoxTexts(), Boxes{Box("单号: R1在WMS系统中已收货，不能取消")});
    EXPECT_EQ(sf.Count(), 0u);
    EXPECT_FALSE(h->CancelStockIn(99));
    EXPECT_FALSE(h->SubmitStockIn(99));
    // Still the one box from bill 1: an unknown bill gives false without any message.
    EXPECT_EQ(h.App().boxes.size(), 1u);
}

TEST_F(SfStockIn, ErrorsWhileReadingOrBuildingReachTheClientUnsent) {
    AddSku(11, 0, "A");
    AddBill(1, "采购入库");
    AddLine(1, 1, 11);
    // The two fragments break the two reads in turn, first the bill and then its lines. Each time
    // the exception must leave SubmitStockIn as it is, not turn into false or a box, and no
    // database handle may stay open.
    for (const char* statement : {"from G_Stock_StockIN a", "from G_Stock_StockINDetail"}) {
        SCOPED_TRACE(statement);
        h.Db().FailOn = statement;
        EXPECT_THROW(h->SubmitStockIn(1), data::EDatabaseError);
        h.Db().FailOn.clear();
        EXPECT_EQ(h.Db().OpenHandles(), 0);
    }
    // A bill date that is no date, or none, cannot be formatted for the document.
    AddBill(2, "调拨入库", "regDate='二月'");
    EXPECT_THROW(h->SubmitStockIn(2), data::EDatabaseError);
    AddBill(3, "调拨入库", "regDate=null");
    EXPECT_THROW(h->SubmitStockIn(3), data::EDatabaseError);
    // Covers all the attempts above: the document is built completely before anything is sent, so
    // a bad date can't leave half a notice at the service.
    EXPECT_EQ(sf.Count(), 0u);
    EXPECT_EQ(Flag(1), "null");
    EXPECT_EQ(Flag(2), "null");
    EXPECT_EQ(Flag(3), "null");
}

}  // namespace
}  // namespace sftest
