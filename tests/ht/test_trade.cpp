// Sales orders through the real plug-in: the refusals, the signed notice and its document, the cancel and the
// order's bWmsPost flag.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/ht/ht_fixture.h"

namespace {

using httest::HtClient;
using httest::TDocument;
using Values = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Submits and cancels order 1 through the plug-in against a fake service, then reads back the
// request, the order's flag and the message boxes. The tests of document content pass an SQL
// change to Submitted, which returns the XML that was sent, and ExpectValues compares chosen paths
// in it. The refusal test seeds by hand, because Submitted expects success and one request. The
// flag ties the calls together: a submit sets it to 1 and is refused while it is 1, and a cancel
// sets it to 2.
class HtTrade : public HtClient {
protected:
    // Reseeds the order, applies the change and submits it; the document the service received.
    TDocument Submitted(const std::string& change) {
        // The reseed must come first: a flag left at 1 by the previous case would make SubmitTrade
        // refuse, and the earlier change would still be in the order.
        httest::SeedOrder(h);
        if (!change.empty()) h.Exec(change);
        // Cleared so that the count of one and the last request below belong to this submission
        // alone.
        service.Http().ClearRequests();
        EXPECT_TRUE(h->SubmitTrade(1));
        EXPECT_EQ(service.Requests().size(), 1u);
        // The EXPECT above does not stop the function, so the list may be empty here, where back()
        // would be undefined. The empty text gives a document that ExpectValues then rejects.
        return TDocument(service.Requests().empty() ? "" : service.Requests().back().bizData);
    }

    void ExpectValues(const TDocument& doc, const Values& values) {
        // A failed ASSERT leaves this helper but not the test that called it, so a loop over cases
        // goes on with its next row.
        ASSERT_TRUE(doc.Loaded());
        // An expected std::nullopt is not the same as an empty text: the case of the empty
        // recipient wants "" for recipient itself and std::nullopt for the elements under it.
        for (const auto& [path, expected] : values) EXPECT_EQ(doc.Value(path), expected) << path;
    }
};

TEST_F(HtTrade, SubmitSendsTheSignedOrderNotice) {
    ASSERT_TRUE(h->SubmitTrade(1));
    EXPECT_TRUE(h.App().boxes.empty());
    EXPECT_EQ(Flag(), "1");

    const std::vector<fake::HtRequest> requests = service.Requests();
    // Must stop the test on failure, since the reference below points into the first request.
    ASSERT_EQ(requests.size(), 1u);
    const fake::HtRequest& r = requests[0];
    EXPECT_EQ(r.raw.method, "POST");
    EXPECT_EQ(r.raw.path, "/ht/api");
    EXPECT_EQ(r.raw.Header("Content-Type"), "application/x-www-form-urlencoded");
    // The service works out the signature from what it received; on a mismatch both values are
    // printed.
    EXPECT_TRUE(r.signOk) << "sent " << r.Field("sign") << ", service computed " << r.sign;
    // The comparison fixes the order of the form fields as well as their names, with sign at the
    // end.
    EXPECT_EQ(r.FieldNames(), (std::vector<std::string>{"bizData", "msgType", "serviceType", "msgId",
                                                        "notifyUrl", "serviceVersion", "partnerId", "sign"}));
    EXPECT_EQ(r.Field("serviceType"), "SyncSalesOrderInfo");
    EXPECT_EQ(r.Field("msgType"), "asyn");
    EXPECT_EQ(r.Field("msgId"), "1");
    EXPECT_EQ(r.Field("partnerId"), "P-100");
    // Looked for in the raw body, where the escaped dot of 1.0 can be seen as %2E. An empty
    // notifyUrl is still sent as a field.
    EXPECT_NE(r.raw.body.find("&notifyUrl=&serviceVersion=1%2E0&"), std::string::npos);
    // The partner key must not travel, neither its value nor a field of that name.
    EXPECT_EQ(r.raw.body.find(httest::kPartnerKey), std::string::npos);
    EXPECT_EQ(r.raw.body.find("partnerKey"), std::string::npos);
    // The debug log shows the same document with a line break after the XML declaration; the one
    // sent must have none.
    EXPECT_EQ(r.bizData.find("\r\n"), std::string::npos);
    // With start position 0, rfind can match at the beginning or not at all, so this is a
    // starts-with test.
    EXPECT_EQ(r.bizData.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><SyncSalesOrderInfo>", 0), 0u);

    TDocument doc(r.bizData);
    ASSERT_TRUE(doc.Loaded());
    EXPECT_STREQ(doc.Root().name(), "SyncSalesOrderInfo");
    // Comparing the whole list makes a missing, added or moved element fail, which the checks by
    // path further down would not notice.
    EXPECT_EQ(TDocument::ChildNames(doc.Root()), (std::vector<std::string>{"customerCode",
                                                                           "warehouseCode",
                                                                           "orderCode",
                                                                           "actionType",
                                                                           "extTradeId",
                                                                           "orderType",
                                                                           "extOrderType",
                                                                           "orderSource",
                                                                           "orderTime",
                                                                           "totalAmount",
                                                                           "discountAmount",
                                                                           "actualAmount",
                                                                           "mergeOrderFlag",
                                                                           "mergeOrderCodes",
                                                                           "invoiceFlag",
                                                                           "invoiceTitle",
                                                                           "note",
                                                                           "sellerName",
                                                                           "logisticsProviderCode",
                                                                           "recipient",
                                                                           "items"}));
    EXPECT_EQ(TDocument::ChildNames(doc.Root().child("recipient")),
              (std::vector<std::string>{"name", "postalCode", "phoneNumber", "mobileNumber", "province",
                                        "city", "district", "shippingAddress"}));
    // The order code arrives without the blanks it is stored with, which the cancel test shows.
    // The seller name is the shop's id, a dash and its name. The mobile number is the part of the
    // telephone text after the landline. The amounts are rounded one by one: 120.50 less 10.13 is
    // 110.37, yet 110.38 is sent, so actualAmount must not be worked out from the other two as
    // sent.
    ExpectValues(doc, {
                          {"customerCode", "85000310"},
                          {"warehouseCode", "EC_XM_WH"},
                          {"orderCode", "T20240101-1"},
                          {"actionType", "ADD"},
                          {"extTradeId", "1"},
                          {"orderType", "NORMAL"},
                          {"extOrderType", "NORMAL"},
                          {"orderSource", "TAOBAO"},
                          {"orderTime", "2024-03-05 14:07:09"},
                          {"totalAmount", "120.50"},
                          {"discountAmount", "10.13"},
                          {"actualAmount", "110.38"},
                          {"mergeOrderFlag", "false"},
                          {"mergeOrderCodes", "T20240101-0"},
                          {"invoiceFlag", "1"},
                          {"invoiceTitle", "厦门某公司"},
                          {"note", "周末送货"},
                          {"sellerName", "3-旗舰店"},
                          {"logisticsProviderCode", "SFEXPRESS"},
                          {"recipient/name", "张三"},
                          {"recipient/postalCode", "361000"},
                          {"recipient/phoneNumber", "0592-5551234 13812345678"},
                          {"recipient/mobileNumber", "13812345678"},
                          {"recipient/province", "福建省"},
                          {"recipient/city", "厦门市"},
                          {"recipient/district", "思明区"},
                          {"recipient/shippingAddress", "软件园二期"},
                      });

    // Gathers each item as a row of texts, so that one comparison covers the number of items,
    // their order and their values.
    std::vector<std::vector<std::string>> items;
    for (pugi::xml_node item : doc.Root().child("items").children()) {
        EXPECT_STREQ(item.name(), "item");
        EXPECT_EQ(TDocument::ChildNames(item),
                  (std::vector<std::string>{"itemSkuCode", "itemName", "itemQuantity", "itemUnitPrice"}));
        std::vector<std::string> values;
        for (pugi::xml_node value : item.children()) values.push_back(xml::AnsiText(value));
        items.push_back(values);
    }
    // Quantities go without decimals and prices with two, as in 2 pieces at 10.01.
    EXPECT_EQ(items, (std::vector<std::vector<std::string>>{{"6901234567890", "茶杯", "2", "10.01"},
                                                            {"6902", "茶壶", "1", "100.00"}}));
}

// A row lists just the paths its change is meant to affect. The merge flag depends on there being
// more than one number: ' T1,T2 ' is trimmed and gives true, 'T1' gives false although its code is
// sent too. Blank and NULL texts both leave the element without a value, except for region texts,
// whose blanks are kept.
TEST_F(HtTrade, TheDocumentFollowsTheOrder) {
    const std::string order = "update G_Trade_TradeList set ";
    // The rounding row needs a decimal rule. As binary doubles 2.675 and 1.005 lie just below the
    // half, so plain rounding of the double would give 2.67 and 1.00 instead of 2.68 and 1.01. The
    // double 0.125 is exact, and rounding halves to even would give 0.12 instead of 0.13.
    struct Case {
        const char* name;
        std::string change;
        Values values;
    } cases[] = {
        {"merged orders",
         order + "tradeno2=' T1,T2 '",
         {{"mergeOrderFlag", "true"}, {"mergeOrderCodes", "T1,T2"}}},
        {"one order number",
         order + "tradeno2='T1'",
         {{"mergeOrderFlag", "false"}, {"mergeOrderCodes", "T1"}}},
        {"no merged orders",
         order + "tradeno2=''",
         {{"mergeOrderFlag", "false"}, {"mergeOrderCodes", std::nullopt}}},
        {"null merged orders",
         order + "tradeno2=NULL",
         {{"mergeOrderFlag", "false"}, {"mergeOrderCodes", std::nullopt}}},
        {"blank remark", order + "Remark='  '", {{"note", std::nullopt}}},
        {"remark with line breaks",
         order + "Remark=' 第一行' || char(13, 10) || '第二行' || char(10) || '第三行' || char(13) || ' '",
         {{"note", "第一行第二行第三行"}}},
        {"address with line breaks",
         order + "Adr='软件园' || char(13) || '二期' || char(13, 10) || '3号'",
         {{"recipient/shippingAddress", "软件园二期3号"}}},
        {"blank address", order + "Adr=' ' || char(13, 10)", {{"recipient/shippingAddress", std::nullopt}}},
        {"zero goods total", order + "GoodsTotal=0", {{"totalAmount", "0.00"}}},
        {"no amounts",
         order + "GoodsTotal=NULL, FavourableTotal=NULL, Alltotal=NULL",
         {{"totalAmount", std::nullopt}, {"discountAmount", std::nullopt}, {"actualAmount", std::nullopt}}},
        {"halves round away from zero",
         order + "GoodsTotal=2.675, FavourableTotal=1.005, Alltotal=0.125",
         {{"totalAmount", "2.68"}, {"discountAmount", "1.01"}, {"actualAmount", "0.13"}}},
        {"cash on delivery", order + "ChargeType='货到付款'", {{"extOrderType", "COD"}}},
        {"two mobile numbers with a comma",
         order + "Tel='13812345678,13912345678'",
         {{"recipient/phoneNumber", "13812345678,13912345678"}, {"recipient/mobileNumber", "13812345678"}}},
        {"a landline only",
         order + "Tel='55512345'",
         {{"recipient/phoneNumber", "55512345"}, {"recipient/mobileNumber", std::nullopt}}},
        {"a mobile number with a leading zero",
         order + "Tel='013812345678'",
         {{"recipient/mobileNumber", "013812345678"}}},
        {"blank telephone",
         order + "Tel='   '",
         {{"recipient/phoneNumber", std::nullopt}, {"recipient/mobileNumber", std::nullopt}}},
        {"empty recipient",
         order + "SndTo=' ', Zip=NULL, Tel=NULL, Province='', City=NULL, Town='', Adr=NULL",
         {{"recipient", ""},
          {"recipient/name", std::nullopt},
          {"recipient/postalCode", std::nullopt},
          {"recipient/province", std::nullopt},
          {"recipient/city", std::nullopt},
          {"recipient/district", std::nullopt},
          {"recipient/shippingAddress", std::nullopt}}},
        {"region texts are not trimmed", order + "Town=' 思明区 '", {{"recipient/district", " 思明区 "}}},
        {"no invoice",
         order + "bInvoice=NULL, InvoiceTitle='  '",
         {{"invoiceFlag", std::nullopt}, {"invoiceTitle", std::nullopt}}},
        {"invoice flag zero", order + "bInvoice=0", {{"invoiceFlag", "0"}}},
        {"a date without time", order + "RegTime='2024-03-05'", {{"orderTime", "2024-03-05 00:00:00"}}},
        {"shop without a row", order + "ShopID=99", {{"orderSource", "OTHER"}, {"sellerName", "99-"}}},
        {"shop without a name", "update G_Cfg_ShopList set ShopName=NULL", {{"sellerName", "3-"}}},
        {"no lines", "delete from G_Trade_GoodsList", {{"items", std::nullopt}}},
    };
    // Line breaks inside a remark or an address are dropped without a blank in their place. From
    // two mobile numbers the first is taken, a leading zero stays with the number, and the eight
    // digits 55512345 count as a landline, so mobileNumber has no value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An order without lines is still accepted: the goods check finds nothing to refuse, and
        // the document has no value for items.
        ExpectValues(Submitted(c.change), c.values);
    }
    // A line whose goods have no bar code still sends the element, empty.
    TDocument doc = Submitted("update G_Wms_HT_GoodsInfo set barCode=NULL where GoodsID=12");
    // Goods 12 are on the order's second line. The element's presence is asserted before its text
    // is read, because an empty text alone would not prove that the element was sent.
    pugi::xml_node second = doc.Root().child("items").first_child().next_sibling();
    ASSERT_TRUE(second.child("itemSkuCode"));
    EXPECT_EQ(xml::AnsiText(second.child("itemSkuCode")), "");
}

// Neither an empty, a NULL nor an unreadable time blocks the order. The last value has the right
// shape but month 13 and hour 99, and it falls back to the clock like the others. A date without a
// time is different: it is read, and midnight is added.
TEST_F(HtTrade, AnOrderTimeThatCannotBeReadIsTheCurrentTime) {
    for (const char* regTime : {"''", "NULL", "'not a date'", "'2024-13-45 99:00:00'"}) {
        SCOPED_TRACE(regTime);
        // Taken before and after the call so that the sent time is enclosed whatever the clock
        // does meanwhile. Year-first texts of fixed width sort in order of time, so comparing
        // strings is enough.
        const std::string before = text::FormatDateTime("yyyy-mm-dd hh:nn:ss", text::Now());
        TDocument doc = Submitted(std::string("update G_Trade_TradeList set RegTime=") + regTime);
        const std::string after = text::FormatDateTime("yyyy-mm-dd hh:nn:ss", text::Now());
        // An absent element becomes an empty text, which sorts before any time and so fails the
        // first comparison.
        const std::string sent = doc.Value("orderTime").value_or("");
        EXPECT_LE(before, sent);
        EXPECT_LE(sent, after);
        // Ten characters of date, a blank and eight of time; the comparisons alone could let a
        // longer text through.
        EXPECT_EQ(sent.size(), 19u);
    }
}

// The shop type must match exactly: 'Amazon' gives AMAZON, but 'amazon' and a type with a leading
// blank give OTHER, as do unknown, empty and NULL types. The types are written as SQL literals,
// quotes included, so that NULL can stand among them.
TEST_F(HtTrade, TheOrderSourceComesFromTheShopType) {
    struct Case {
        const char* type;
        const char* code;
    } cases[] = {
        {"'京东商城'", "360BUY"}, {"'淘宝网'", "TAOBAO"}, {"'天猫商城'", "TAOBAO"}, {"'拍拍网'", "PAIPAI"},
        {"'当当网'", "DANGDANG"}, {"'Amazon'", "AMAZON"}, {"'一号店'", "YHD"},      {"'聚美优品'", "JUMEI"},
        {"'唯品会'", "VIP"},      {"'amazon'", "OTHER"},  {"' 京东商城'", "OTHER"}, {"'苏宁易购'", "OTHER"},
        {"''", "OTHER"},          {"NULL", "OTHER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ExpectValues(Submitted(std::string("update G_Cfg_ShopList set ShopType=") + c.type),
                     {{"orderSource", c.code}});
    }
}

// A shop id that is not a number would make "where shopid=" statements that the database refuses.
TEST_F(HtTrade, AShopIdThatIsNotANumberIsAShopWithoutARow) {
    for (const char* shopId : {"NULL", "''"}) {
        SCOPED_TRACE(shopId);
        // The list of statements keeps growing over the cases, so the loop below starts from this
        // mark.
        const size_t before = h.Db().Statements().size();
        ExpectValues(Submitted(std::string("update G_Trade_TradeList set ShopID=") + shopId),
                     {{"orderSource", "OTHER"}, {"sellerName", "-"}});
        // Lower-cased so that the spelling of the table name in a statement does not matter. The
        // shop table must not be asked at all, which leaves the id and the name empty and the
        // seller name a lone dash.
        for (size_t i = before; i < h.Db().Statements().size(); ++i)
            EXPECT_EQ(text::LowerCase(h.Db().Statements()[i]).find("g_cfg_shoplist"), std::string::npos)
                << h.Db().Statements()[i];
        // The document could look right even if a statement had failed, so the log has to be empty
        // as well.
        EXPECT_EQ(h.LogText("HTLog"), "") << "no database error on the way";
        EXPECT_EQ(Flag(), "1");
    }
}

// The checks run in the order missing order, already submitted, carrier, goods, and the first that
// fails gives the single box. Rows that break several rules at once fix this order: the submitted
// order also lacks its carrier mapping and has unknown goods, yet just the submission is reported.
TEST_F(HtTrade, RefusalsComeInTheirOrderAndSendNothing) {
    // Adds goods 13 as row 3; the goods message names them as having no HT code.
    const std::string unknownGoods =
        "insert into G_Trade_GoodsList(TradeID, RecID, GoodsID, SpecID, SellCount, SellPrice) values(1, 3, "
        "13, 0, 1, 1);";
    const std::string carrier = "未匹配对应的WMS承运商,请在“设置-百世汇通仓储接口设置-承运商列表中匹配。“";
    // Goods are named by RecID, not by order of insertion: 13 is added first as row 3 and 14
    // afterwards as row 0, with seeded goods 12 between them, so the box reads 14,12,13. A line
    // with a NULL id still causes the refusal but adds neither text nor comma. For carriers, a
    // missing mapping, an empty code and an unknown id are refused alike; with the unknown id the
    // carrier's name stays empty.
    struct Case {
        const char* name;
        std::string change;
        int tradeId;
        std::string box;
    } cases[] = {
        {"missing order", "", 999, "订单异常，未找到该单号！ "},
        {"already submitted, before the carrier and the goods",
         "update G_Trade_TradeList set bWmsPost=1; delete from G_Wms_HT_LogisticInfo;" + unknownGoods, 1,
         "订单号:  T20240101-1 已提交到WMS系统,不能重复提交。"},
        {"unmapped carrier, before the goods", "delete from G_Wms_HT_LogisticInfo;" + unknownGoods, 1,
         "Zembrin承运商: 顺丰速运\r\n" + carrier},
        {"carrier mapped to an empty code", "update G_Wms_HT_LogisticInfo set WMSlogisticsProviderCode=''", 1,
         "Zembrin承运商: 顺丰速运\r\n" + carrier},
        {"carrier without a row", "update G_Trade_TradeList set LogisticID=77", 1,
         "Zembrin承运商: \r\n" + carrier},
        {"goods without an HT code, in row order",
         unknownGoods + "update G_Wms_HT_GoodsInfo set skuCode='' where GoodsID=12;"
                        "insert into G_Trade_GoodsList(TradeID, RecID, GoodsID, SpecID) values(1, 0, 14, 0)",
         1,
         "Zembrin以下商品: 14,12,13\r\n"
         "未设置对应的WMS商品资料,请在“设置-仓储设置-百世汇通仓储设置-商品列表中设置上传。“"},
        // A line without goods has no HT code either: refused, and only the ids there are are named.
        {"a line without goods",
         "insert into G_Trade_GoodsList(TradeID, RecID, GoodsID, SpecID) values(1, 4, null, 0)", 1,
         "Zembrin以下商品: \r\n"
         "未设置对应的WMS商品资料,请在“设置-仓储设置-百世汇通仓储设置-商品列表中设置上传。“"},
        {"a line without goods beside goods without an HT code",
         "insert into G_Trade_GoodsList(TradeID, RecID, GoodsID, SpecID) values(1, 0, null, 0);" +
             unknownGoods,
         1,
         "Zembrin以下商品: 13\r\n"
         "未设置对应的WMS商品资料,请在“设置-仓储设置-百世汇通仓储设置-商品列表中设置上传。“"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        httest::SeedOrder(h);
        if (!c.change.empty()) h.Exec(c.change);
        // Read after the change, since the row for a submitted order sets the flag itself; the
        // refusal must leave whatever is there.
        const std::string flag = Flag();
        // Leaves the box at index 0 to this case.
        h.App().boxes.clear();

        EXPECT_FALSE(h->SubmitTrade(c.tradeId));

        ASSERT_EQ(h.App().boxes.size(), 1u);
        EXPECT_EQ(h.App().boxes[0].text, c.box);
        EXPECT_EQ(h.App().boxes[0].caption, "提示");
        EXPECT_EQ(h.App().boxes[0].flags, forms::MB_OK);
        // The requests are not cleared between the rows, so one sent by an earlier row would be
        // noticed here too.
        EXPECT_TRUE(service.Requests().empty());
        EXPECT_EQ(Flag(), flag);
        // A refusal leaves the submit early, and an open query must be closed on that path as
        // well.
        EXPECT_EQ(h.Db().OpenHandles(), 0);
    }
}

// Just the value 1 blocks a submission. The 2 left by a cancel does not, so the order can go out
// again and its flag returns to 1.
TEST_F(HtTrade, TheFlagIsOneAfterSubmitAndTwoAfterCancel) {
    ASSERT_TRUE(h->SubmitTrade(1));
    EXPECT_EQ(Flag(), "1");
    ASSERT_TRUE(h->CancelTrade(1));
    EXPECT_EQ(Flag(), "2");
    // Cancelled at the service, the order may go again.
    ASSERT_TRUE(h->SubmitTrade(1));
    EXPECT_EQ(Flag(), "1");
    // A submit, a cancel and a second submit, with one request for each.
    EXPECT_EQ(service.Requests().size(), 3u);
    EXPECT_TRUE(h.App().boxes.empty());
}

// A submit trims the order code, a cancel sends it with its stored blanks. Both forms are fixed by
// tests, so a shared helper for the code would break one of them.
TEST_F(HtTrade, CancelSendsTheOrderCodeAsStored) {
    // Never submitted: the cancel goes to the service all the same.
    ASSERT_TRUE(h->CancelTrade(1));
    // The flag goes to 2 without having been 1 before.
    EXPECT_EQ(Flag(), "2");

    ASSERT_EQ(service.Requests().size(), 1u);
    const fake::HtRequest r = service.Requests()[0];
    EXPECT_TRUE(r.signOk);
    // A cancel uses the same service type as a submit; actionType in the document tells them
    // apart.
    EXPECT_EQ(r.Field("serviceType"), "SyncSalesOrderInfo");
    EXPECT_EQ(r.Field("msgType"), "asyn");
    EXPECT_EQ(r.Field("msgId"), "1");
    EXPECT_NE(r.raw.body.find("&notifyUrl=&serviceVersion=1%2E0&"), std::string::npos);
    TDocument doc(r.bizData);
    ASSERT_TRUE(doc.Loaded());
    EXPECT_STREQ(doc.Root().name(), "SyncSalesOrderInfo");
    // Four elements are enough for a cancel; recipient, items and amounts are left out.
    EXPECT_EQ(TDocument::ChildNames(doc.Root()),
              (std::vector<std::string>{"customerCode", "warehouseCode", "orderCode", "actionType"}));
    ExpectValues(doc, {{"customerCode", "85000310"},
                       {"warehouseCode", "EC_XM_WH"},
                       {"orderCode", " T20240101-1 "},
                       {"actionType", "CANCEL"}});
}

// A submit of the same missing id 999 shows a box; a cancel returns false without a word.
TEST_F(HtTrade, CancelOfAMissingOrderEndsSilently) {
    EXPECT_FALSE(h->CancelTrade(999));
    EXPECT_TRUE(h.App().boxes.empty());
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(HtTrade, TheDebugLogHoldsTheDocumentsAndRepliesButNeverTheKey) {
    // Written before the calls, because the texts looked for below are debug output.
    h.WriteIni("[Default]\r\nIsDebug=1\r\n");
    ASSERT_TRUE(h->SubmitTrade(1));
    ASSERT_TRUE(h->CancelTrade(1));
    const std::string log = h.LogText("HTLog");
    // The expected texts have a line break after the declaration of a request, which the document
    // on the wire lacks, so log text and sent text must not be compared byte for byte.
    for (const char* line :
         {"订单申请请求xml: <?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<SyncSalesOrderInfo>"
          "<customerCode>85000310</customerCode>",
          "订单申请响应xml:<?xml version=\"1.0\" encoding=\"UTF-8\"?><response><flag>SUCCESS</flag>"
          "</response>\r\n",
          "订单取消请求xml: <?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<SyncSalesOrderInfo>",
          "<orderCode> T20240101-1 </orderCode><actionType>CANCEL</actionType>", "订单取消响应xml:<?xml"})
        EXPECT_NE(log.find(line), std::string::npos) << text::ToUtf8(line);
    EXPECT_NE(log.find("<recipient><name>张三</name>"), std::string::npos) << "in the system code page";
    // Searches the whole log after both calls, so the key may not appear with the submit or with
    // the cancel.
    EXPECT_EQ(log.find(httest::kPartnerKey), std::string::npos);
}

}  // namespace
