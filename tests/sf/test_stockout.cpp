// Stock-out bills: SubmitStockOut and CancelStockOut against the fake SF service.

#include <gtest/gtest.h>

#include "sf_fixture.h"

namespace sftest {
namespace {

// The consignee telephone sent when the setting WMSSFDEFAULTTEL is absent, empty or blank.
const char* const kBuiltInTel = "13800000000";

// Follows a stock-out bill through SubmitStockOut and CancelStockOut. Submitting reads the bill
// and its lines, refuses what must not be sent, builds a header whose consignee depends on the
// bill's kind, and sets bWmsPost once the service accepts; that flag then blocks a second submit.
// The helpers insert the rows these calls read: OperationID 700 ties a bill to purchase return 700
// or to transfer bill 700, so a test picks the consignee's source by adding one or the other.
class SfStockOut : public SfTest {
protected:
    // A bill of that kind, warehouse 3, OperationID 700.
    void AddBill(int id, const std::string& theCause, const std::string& extra = "") {
        h.Exec(
            "insert into G_Stock_StockOut(StockOutID, BillID, theCause, OperationID, WareHouseID, sDate, "
            "Remark, "
            "GoodsTotal) values(" +
            text::IntToStr(id) + ", 'C" + text::IntToStr(id) + "', '" + theCause +
            "', 700, 3, '2026-04-02 11:00:00', '出库备注', 80)");
        // The extra text is a list of SQL assignments applied after the insert, so it can both
        // replace an inserted value, as "Remark=''" does, and set a column the insert leaves out,
        // such as bWmsPost.
        if (!extra.empty())
            h.Exec("update G_Stock_StockOut set " + extra + " where StockOutID=" + text::IntToStr(id));
    }
    // Quantity and price are fixed: 6 comes back as QTYORDERED_EACH and 9.5 as d_EDI_01. The
    // caller must give each line a recId of its own, across bills too.
    void AddLine(int billId, int recId, int goodsId) {
        h.Exec(
            "insert into G_Stock_StockOutDetail(BillID, RecID, GoodsID, SpecID, GoodsCount, Price) values(" +
            text::IntToStr(billId) + ", " + text::IntToStr(recId) + ", " + text::IntToStr(goodsId) +
            ", 0, 6, 9.5)");
    }
    // Purchase return 700 to supplier 301 with carrier 5, which has an SF code.
    void AddPurchaseReturn(int logisticId = 5) {
        h.Exec("insert into G_Purchase_Return(OrderID, ProviderID, LogisticID) values(700, 301, " +
               text::IntToStr(logisticId) + ")");
        // The code row is for carrier 5 whatever logisticId is. It is there to show that the
        // header carries the client's id and not SFEXP.
        h.Exec("insert into G_Wms_SF_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(5, 'SFEXP')");
    }
    // Turns NULL into the word 'null', so a bill that was not yet submitted can be told from one
    // with an empty flag.
    std::string Flag(int id) {
        return h.Scalar("select coalesce(bWmsPost, 'null') from G_Stock_StockOut where StockOutID=" +
                        text::IntToStr(id));
    }
    // Elements 8 to 18 of the header: the consignee and the supplier's address.
    static fake::Fields Consignee(const fake::SfRequest& r) {
        fake::Fields all = r.HeaderFields();
        fake::Fields out;
        bool in = false;
        // The order of the three steps leaves out both borders: the break comes before the copy,
        // so h_EDI_01 is not taken, and the switch comes after it, so copying starts with the
        // element behind WAREHOUSEID.
        for (const auto& field : all) {
            if (field.first == "h_EDI_01") break;
            if (in) out.push_back(field);
            if (field.first == "WAREHOUSEID") in = true;
        }
        return out;
    }
};

// The full request for one bill. Bill 1 leads by OperationID 700 to the purchase return, that to
// supplier 301, and the supplier's uploaded row supplies the address.
TEST_F(SfStockOut, PurchaseReturnGoesToTheUploadedSupplier) {
    AddPurchaseReturn();
    AddSupplier(301);
    // Goods 11 with spec 0 appear as SKU 110 in the lines, and their owner OWN becomes the
    // header's CUSTOMERID.
    AddSku(11, 0, "OWN");
    AddBill(1, "采购退货");
    // Two lines of the same goods must stay two lines in the request, each under its own RecID as
    // ORDERLINENO; they are not added up to 12.
    AddLine(1, 21, 11);
    AddLine(1, 22, 11);
    EXPECT_TRUE(h->SubmitStockOut(1));
    EXPECT_TRUE(h.App().boxes.empty());
    EXPECT_EQ(Flag(1), "1");

    fake::SfRequest r = sf.Last();
    EXPECT_EQ(r.method, "putSOData");
    EXPECT_EQ(r.messageId, "104RE");
    EXPECT_EQ(r.stdNo, "SO");
    EXPECT_STREQ(r.Root().name(), "putSOData");
    EXPECT_STREQ(r.Header().name(), "wmsSOHeaders");
    // The bill goes out under both its number, C1, and its key, 1. WAREHOUSEID is the bill's own
    // 3; no mapped code is used here.
    EXPECT_EQ(r.HeaderFields(), (fake::Fields{{"CUSTOMERID", "OWN"},
                                              {"ORDERTYPE", "TR"},
                                              {"ORDERTIME", "2026-04-02 11:00:00"},
                                              {"SOREFERENCE1", "C1"},
                                              {"SOREFERENCE2", "1"},
                                              {"NOTES", "出库备注"},
                                              {"WAREHOUSEID", "3"},
                                              {"CONSIGNEEID", "301"},
                                              {"CONSIGNEENAME", "华南供应商"},
                                              {"c_Address1", "深圳市南山区1号"},
                                              {"c_TEL1", "0755-1234"},
                                              {"CARRIERID", "5"},  // the client's carrier id, not its SF code
                                              {"c_CITY", "深圳"},
                                              {"c_Contact", "李四"},
                                              {"c_PROVINCE", "广东"},
                                              {"SUPPLIER_COUNTRY", "中国"},
                                              {"c_ZIP", "518000"},
                                              {"c_TEL2", "13900000001"},
                                              {"h_EDI_01", "80"}}));
    EXPECT_EQ(r.Lines(), (std::vector<fake::Fields>{
                             {{"WAREHOUSEID", "3"},
                              {"ORDERLINENO", "21"},
                              {"SKU", "110"},
                              {"QTYORDERED_EACH", "6"},
                              {"d_EDI_01", "9.5"}},
                             {{"WAREHOUSEID", "3"},
                              {"ORDERLINENO", "22"},
                              {"SKU", "110"},
                              {"QTYORDERED_EACH", "6"},
                              {"d_EDI_01", "9.5"}},
                         }));
}

// A purchase return names its supplier, or just the carrier if the supplier was not uploaded. The
// other kinds send 无 for id, name and address and differ in the telephone: a transfer takes it
// from OutRemark, the rest use the default number.
TEST_F(SfStockOut, ConsigneeByBillKind) {
    struct Case {
        const char* name;
        const char* theCause;
        bool supplier;       // supplier 301 uploaded
        int carrier;         // of purchase return 700; -1: no purchase return
        const char* remark;  // transfer bill 700's OutRemark; nullptr: no transfer bill
        fake::Fields consignee;
    };
    const fake::Fields country = {{"SUPPLIER_COUNTRY", "中国"}};
    // Appends the country, which is the last consignee element in each of these cases, even where
    // nothing else is known of the consignee.
    auto with = [&](fake::Fields f) {
        f.insert(f.end(), country.begin(), country.end());
        return f;
    };
    // A transfer's telephone is the first 12 bytes of OutRemark, with 2 bytes to a Chinese
    // character. "13512345678 张三" gives 11 digits and the blank. Without the blank, byte 12 would
    // be half of 张, so the character is dropped and 11 digits remain. With 10 digits, 张 fills
    // bytes 11 and 12 and is kept. CARRIERID is present but empty for transfers, while a purchase
    // return without a carrier leaves the element out.
    const std::vector<Case> cases = {
        {"purchase return, supplier not uploaded", "采购退货", false, 5, nullptr, with({{"CARRIERID", "5"}})},
        {"purchase return without carrier", "采购退货", false, 0, nullptr, with({})},
        {"other kind", "其他出库", false, -1, nullptr,
         with({{"CONSIGNEEID", "无"},
               {"CONSIGNEENAME", "无"},
               {"c_Address1", "无"},
               {"c_TEL1", kBuiltInTel},
               {"CARRIERID", "顺丰速运"}})},
        {"reversal", "销售出库冲销", false, -1, nullptr,
         with({{"CONSIGNEEID", "无"},
               {"CONSIGNEENAME", "无"},
               {"c_Address1", "无"},
               {"c_TEL1", kBuiltInTel},
               {"CARRIERID", "顺丰速运"}})},
        {"transfer, short remark", "调拨出库", false, -1, "135",
         with({{"CONSIGNEEID", "无"},
               {"CONSIGNEENAME", "无"},
               {"c_Address1", "无"},
               {"c_TEL1", "135"},
               {"CARRIERID", ""}})},
        {"transfer, remark cut at 12 bytes", "调拨出库", false, -1, "13512345678 张三",
         with({{"CONSIGNEEID", "无"},
               {"CONSIGNEENAME", "无"},
               {"c_Address1", "无"},
               {"c_TEL1", "13512345678 "},
               {"CARRIERID", ""}})},
        {"transfer, 12 bytes end inside a character", "调拨出库", false, -1, "13512345678张三",
         with({{"CONSIGNEEID", "无"},
               {"CONSIGNEENAME", "无"},
               {"c_Address1", "无"},
               {"c_TEL1", "13512345678"},
               {"CARRIERID", ""}})},
        {"transfer, 12 bytes end after a character", "调拨出库", false, -1, "1351234567张三",
         with({{"CONSIGNEEID", "无"},
               {"CONSIGNEENAME", "无"},
               {"c_Address1", "无"},
               {"c_TEL1", "1351234567张"},
               {"CARRIERID", ""}})},
        {"transfer without transfer bill", "调拨出库", false, -1, nullptr,
         with({{"CONSIGNEEID", "无"},
               {"CONSIGNEENAME", "无"},
               {"c_Address1", "无"},
               {"c_TEL1", ""},
               {"CARRIERID", ""}})},
        // OperationID 700 of these kinds names no purchase return, whatever purchase return 700 holds.
        {"other kind beside a purchase return of the same id", "其他出库", true, 5, nullptr,
         with({{"CONSIGNEEID", "无"},
               {"CONSIGNEENAME", "无"},
               {"c_Address1", "无"},
               {"c_TEL1", kBuiltInTel},
               {"CARRIERID", "顺丰速运"}})},
        {"transfer beside a purchase return of the same id", "调拨出库", true, 5, "0755",
         with({{"CONSIGNEEID", "无"},
               {"CONSIGNEENAME", "无"},
               {"c_Address1", "无"},
               {"c_TEL1", "0755"},
               {"CARRIERID", ""}})},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the ids 700 and 301, so rows left by one case would give the next a
        // supplier, carrier or remark it is meant to lack.
        h.Exec(
            "delete from G_Purchase_Return; delete from G_Wms_SF_LogisticInfo; delete from "
            "G_Wms_SF_Bas_Customer; "
            "delete from G_Stock_StockDB");
        // Carrier 0 still inserts a purchase return, one without a carrier; -1 inserts none.
        if (c.carrier >= 0) AddPurchaseReturn(c.carrier);
        if (c.supplier) AddSupplier(301);
        if (c.remark)
            h.Exec(std::string("insert into G_Stock_StockDB(BillID, OutRemark) values(700, '") + c.remark +
                   "')");
        // A new bill each time, since an accepted one is flagged and would be refused in the next
        // round.
        AddBill(++id, c.theCause);
        ASSERT_TRUE(h->SubmitStockOut(id));
        fake::SfRequest r = sf.Last();
        EXPECT_EQ(Consignee(r), c.consignee);
        // Purchase returns have their own message id and order type; the other kinds listed,
        // reversals included, share 106QT and OT.
        EXPECT_EQ(r.messageId, std::string(c.theCause) == "采购退货" ? "104RE" : "106QT");
        EXPECT_EQ(fake::ChildText(r.Header(), "ORDERTYPE"),
                  std::string(c.theCause) == "采购退货" ? "TR" : "OT");
    }
}

TEST_F(SfStockOut, DefaultTelephoneIsASetting) {
    // A setting of two blanks counts as no setting: "  " sends the built-in number, "13912345678"
    // is sent as it stands.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {nullptr, kBuiltInTel}, {"13912345678", "13912345678"}, {"", kBuiltInTel}, {"  ", kBuiltInTel}};
    int id = 0;
    for (const auto& [setting, sent] : cases) {
        SCOPED_TRACE(setting ? setting : "no row");
        // Removes the row of the round before, so the nullptr case really runs without a setting.
        h.Exec("delete from G_Cfg_Sys where CfgKey='WMSSFDEFAULTTEL'");
        if (setting) h.SetCfg("WMSSFDEFAULTTEL", setting);
        AddBill(++id, "其他出库");
        ASSERT_TRUE(h->SubmitStockOut(id));  // read at each submit, without a new Init
        EXPECT_EQ(fake::ChildText(sf.Last().Header(), "c_TEL1"), sent);
    }
}

// The owner is taken from the goods on the lines, so without lines there is none and CUSTOMERID is
// left out, making ORDERTYPE the first element. An empty remark likewise drops NOTES. The bill is
// still sent and flagged.
TEST_F(SfStockOut, BillWithoutLinesHasNoOwnerAndNoLines) {
    AddBill(1, "其他出库", "Remark=''");
    ASSERT_TRUE(h->SubmitStockOut(1));
    fake::SfRequest r = sf.Last();
    EXPECT_EQ(r.HeaderFields().front().first, "ORDERTYPE");
    EXPECT_FALSE(r.Header().child("CUSTOMERID"));
    EXPECT_FALSE(r.Header().child("NOTES"));
    EXPECT_TRUE(r.Lines().empty());
    EXPECT_EQ(Flag(1), "1");
}

// These checks run on the client's side, so a refused bill causes no request. Each case expects
// either a box or, for a sales stock-out with valid goods, a plain false.
TEST_F(SfStockOut, RefusalsAndTheSilentSalesStockOut) {
    AddOwnedSkus();
    const std::string missing = kMissingSku;
    const std::string owners = "\r\n存在不同货主ID的商品, 同一个单据只能审请同个货主ID的商品。";
    struct Case {
        const char* name;
        const char* theCause;
        const char* extra;
        std::vector<int> goods;
        bool sent;
        Boxes boxes;
    };
    // Goods 12 and 15 have no SF code and are listed once per line, so two lines of 15 give
    // "12,15,15". Goods 13 belong to owner A: together with B or with ownerless goods the bill is
    // refused, while A and a count as one owner. The sales stock-out with goods 12 gets its box,
    // which shows that the goods are checked before the kind stops the submit.
    const std::vector<Case> cases = {
        {"already submitted",
         "其他出库",
         "bWmsPost=1",
         {12},
         false,
         {Box("出库单号: C1已提交到WMS系统,不能重复提交。")}},
        {"goods without SF code",
         "其他出库",
         "",
         {12, 13, 15, 15},
         false,
         {Box("Zembrin以下商品编码: 12,15,15" + missing)}},
        {"A and B", "其他出库", "", {13, 16}, false, {Box("Zembrin出库单编号: C3" + owners)}},
        {"A and no owner", "其他出库", "", {13, 17}, false, {Box("Zembrin出库单编号: C4" + owners)}},
        {"A and a", "其他出库", "", {13, 18}, true, {}},
        {"sales stock-out: checked, then silently not sent",
         "销售出库",
         "",
         {12},
         false,
         {Box("Zembrin以下商品编码: 12" + missing)}},
        {"sales stock-out", "销售出库", "", {13}, false, {}},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddBill(++id, c.theCause, c.extra);
        int rec = 0;
        for (int goodsId : c.goods) AddLine(id, id * 100 + ++rec, goodsId);  // RecID is the line's key
        h.App().boxes.clear();
        // Counts from here, because sf keeps the requests of the earlier cases.
        std::size_t count = sf.Count();
        EXPECT_EQ(h->SubmitStockOut(id), c.sent);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_EQ(sf.Count(), count + (c.sent ? 1 : 0));
    }
    // Of all the cases, just "A and a" was accepted, and setting its flag is the single write. The
    // test's own inserts are not counted.
    EXPECT_EQ(Writes().size(), 1u);
}

// The flag is what separates the two outcomes: an accepted submit sets it and the second attempt
// stops before the service, with Count() still 1; a refusal by the service leaves it NULL.
TEST_F(SfStockOut, AcceptedSubmitIsRefusedTheSecondTime) {
    AddBill(1, "其他出库");
    EXPECT_TRUE(h->SubmitStockOut(1));
    EXPECT_EQ(Flag(1), "1");
    EXPECT_FALSE(h->SubmitStockOut(1));
    EXPECT_EQ(h.BoxTexts(), Boxes{Box("出库单号: C1已提交到WMS系统,不能重复提交。")});
    EXPECT_EQ(sf.Count(), 1u);

    AddBill(2, "其他出库");
    sf.Push(fake::SfRefusal("SO7", "库存不足"));
    EXPECT_FALSE(h->SubmitStockOut(2));
    // Looks at the last box, as the one from the repeated submit of bill 1 is still in the list.
    EXPECT_EQ(h.BoxTexts().back(), Box("出库单申请失败, 错误码: SO7 错误描述: 库存不足"));
    EXPECT_EQ(Flag(2), "null");
}

// A cancel is asked for by kind, with 104REC for purchase returns and 107QTC for transfers and
// others. A sales stock-out reports success without a request.
TEST_F(SfStockOut, CancelByBillKind) {
    struct Case {
        const char* theCause;
        const char* messageId;  // nullptr: nothing sent, true at once
    };
    const std::vector<Case> cases = {
        {"采购退货", "104REC"}, {"调拨出库", "107QTC"}, {"其他出库", "107QTC"}, {"销售出库", nullptr}};
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theCause);
        // Flagged as submitted, and without a number to show that ORDERNO is sent even when empty.
        AddBill(++id, c.theCause, "bWmsPost=1, BillID=''");
        h.SetCfg("WMSSFCUSTID", "LATER");  // the cancel uses the value read at Init
        std::size_t count = sf.Count();
        EXPECT_TRUE(h->CancelStockOut(id));
        if (!c.messageId) {
            EXPECT_EQ(sf.Count(), count);
            continue;
        }
        fake::SfRequest r = sf.Last();
        EXPECT_EQ(r.method, "processCancel");
        EXPECT_EQ(r.messageId, c.messageId);
        EXPECT_EQ(r.stdNo, "CANCEL");
        EXPECT_STREQ(r.Root().name(), "cancelData");
        // All three always present, the empty bill number too.
        EXPECT_EQ(r.HeaderFields(),
                  (fake::Fields{{"ORDERNO", ""}, {"WAREHOUSEID", "3"}, {"CUSTOMERID", kCargoOwner}}));
    }
    EXPECT_TRUE(h.App().boxes.empty());
    // Cancelling writes nothing, so bWmsPost stays 1. The bill therefore still counts as submitted
    // after an accepted cancel.
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(Flag(1), "1");

    sf.Push(fake::SfRefusal("X1", "不可取消"));
    EXPECT_FALSE(h->CancelStockOut(1));
    EXPECT_EQ(h.BoxTexts(), Boxes{Box("出库单取消失败, 错误码: X1 错误描述: 不可取消")});
    // An unknown bill gives false without a box from either call; the one box counted below is
    // that of the refused cancel.
    EXPECT_FALSE(h->CancelStockOut(99));
    EXPECT_FALSE(h->SubmitStockOut(99));
    EXPECT_EQ(h.App().boxes.size(), 1u);
}

// A database error must reach the caller as an exception, before a request is sent and before the
// flag is set.
TEST_F(SfStockOut, ErrorsWhileReadingOrBuildingReachTheClientUnsent) {
    // The bill needs a line whose goods have a code, so that the submit passes its checks and gets
    // as far as reading the default telephone.
    AddSku(11, 0, "A");
    AddBill(1, "其他出库");
    AddLine(1, 1, 11);
    for (const char* statement :
         {"from G_Stock_StockOut a", "from G_Stock_StockOutDetail", "WMSSFDEFAULTTEL"}) {
        SCOPED_TRACE(statement);
        // FailOn holds a piece of the statement that is to fail, so each round breaks the submit
        // at a different read.
        h.Db().FailOn = statement;
        EXPECT_THROW(h->SubmitStockOut(1), data::EDatabaseError);
        // Cleared before the next round, or the old text would go on failing statements. The
        // handle count then shows that queries opened before the error were released while the
        // exception passed through.
        h.Db().FailOn.clear();
        EXPECT_EQ(h.Db().OpenHandles(), 0);
    }
    // The cancel reads the bill with a statement of its own, so it needs its own text to fail on.
    h.Db().FailOn = "BillID, WareHouseID from G_Stock_StockOut";
    EXPECT_THROW(h->CancelStockOut(1), data::EDatabaseError);
    h.Db().FailOn.clear();
    EXPECT_EQ(sf.Count(), 0u);
    EXPECT_EQ(Flag(1), "null");
}

}  // namespace
}  // namespace sftest
