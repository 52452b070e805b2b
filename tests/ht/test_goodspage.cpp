// The HT goods page: the search, the selected row its buttons act on, the debug switch its goods dialog
// takes, and the stock query of the selected goods at the fake HT service.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <string>
#include <vector>

#include "platform/text/text.h"
#include "tests/ht/ht_goods_fixture.h"
#include "tests/support/hostile_replies.h"
#include "tests/support/screens.h"
#include "tests/support/test_document.h"
#include "tests/support/text_fit.h"

namespace {

using httest::HtGoods;
using support::SetText;

// Adds nothing to the shared fixture, so no page is open when a test body starts. Each test
// inserts its rows first and then opens the window itself, because the list shows what the
// database held at that moment.
class HtGoodsPage : public HtGoods {};

// The same keyword has to survive two syntaxes. The page command separates its arguments with
// commas and wraps them in parentheses, so those characters inside the keyword travel as [_DH_],
// [_ZKH_] and [_YKH_]. The count runs as plain SQL and keeps them as typed. Both double the single
// quote, since both carry it inside a quoted literal.
TEST_F(HtGoodsPage, TheSearchEscapesTheKeywordForTheCommandAndQuotesItForTheCount) {
    h.Exec(
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode) values"
        " ('85000310', '690173', 'O''Brien,(红)茶', '690173'), ('85000310', '690180', '白茶', '690180')");
    OpenGoods();
    // Taken after the page has opened, so the statement at this index is the first one the search
    // itself runs and not one from opening the page.
    const size_t mark = Mark();
    // Column 1 is the name and type 2 means "contains". The spaces around the keyword are there to
    // be trimmed: neither expected text below has them inside its percent signs.
    Search(1, 2, " O'Brien,(红) ");
    EXPECT_EQ(
        PageCommands().back(),
        "Fun(GetPageData,G_Wms_HT_GoodsInfo,skuCode,skuCode[_DH_]name[_DH_]englishName[_DH_]barCode,100,1,"
        "name like '%O''Brien[_DH_][_ZKH_]红[_YKH_]%',,skuCode desc)");
    EXPECT_EQ(h.Db().Statements().at(mark),
              "select skuCode from G_Wms_HT_GoodsInfo where name like '%O''Brien,(红)%'");
    EXPECT_EQ(Captions(), std::vector<std::string>{"690173"});
    EXPECT_EQ(Status(), "总记录：1条");
}

// The three rows are built so that each match type picks a different one. For the code "12", type
// 0 matches the end (AB12), type 1 the start (12AB), type 2 anywhere (all three) and type 3 the
// whole value (none, which is why that type is tried with B12A). Columns 0, 1 and 2 are the goods
// code, the name and the bar code.
TEST_F(HtGoodsPage, SearchModesAndMatchTypes) {
    h.Exec(
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode) values"
        " ('85000310', 'AB12', '龙井', 'X12'), ('85000310', 'B12A', '白龙', 'X12B'),"
        " ('85000310', '12AB', '红茶', '1X2')");
    OpenGoods();
    // Results are compared in order, and the page sorts by goods code descending, so several hits
    // come as B12A, AB12, 12AB. In the last case the underscore works as the SQL wildcard for one
    // character: "1_" finds all three codes although none contains an underscore.
    const struct {
        int column, type;
        const char* keyword;
        std::vector<std::string> found;
    } cases[] = {
        {0, 0, "12", {"AB12"}},
        {0, 1, "12", {"12AB"}},
        {0, 2, "12", {"B12A", "AB12", "12AB"}},
        {0, 3, "B12A", {"B12A"}},
        {0, 3, "B12", {}},
        {1, 0, "龙", {"B12A"}},
        {1, 1, "龙", {"AB12"}},
        {1, 2, "茶", {"12AB"}},
        {2, 2, "X", {"B12A", "AB12", "12AB"}},
        {2, 3, "X12", {"AB12"}},
        {2, 0, "2", {"AB12", "12AB"}},
        {0, 2, "1_", {"B12A", "AB12", "12AB"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "/" + std::to_string(c.type) + " " + c.keyword);
        Search(c.column, c.type, c.keyword);
        EXPECT_EQ(Captions(), c.found);
    }

    // "显示全部" as the mode searches with the filter unchanged; chosen, it clears the filter at once.
    Search(0, 3, "AB12");
    Search(3, 0, "x");
    EXPECT_EQ(Captions(), std::vector<std::string>{"AB12"});
    // Emits the signal a user's choice sends. Setting the index from code does not emit it in Qt,
    // which is why the search in mode 3 just above leaves the AB12 filter in place.
    Find<QComboBox>("ComboBox1")->activated(3);
    EXPECT_EQ(Captions().size(), 3u);
    EXPECT_EQ(FocusName(), "edtSkuCode");

    h.App().boxes.clear();
    // Remembered to show that a keyword of blanks stops before the page is read: the message
    // appears, the focus returns to the keyword box, and the number of page commands stays the
    // same.
    const size_t commands = PageCommands().size();
    Search(0, 0, "  ");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"[] 请输入有效的关键词！"});
    EXPECT_EQ(FocusName(), "edtSkuCode");
    EXPECT_EQ(PageCommands().size(), commands);
}

// Each column of the list shows whole beside its scroll bar, names of real length in it: as the page opens,
// and after an upload adds a row.
TEST_F(HtGoodsPage, EveryColumnOfTheListShowsWholeAsThePageOpensAndAfterAnUpload) {
    // Counting from 10 to 39 gives 30 rows whose codes all have the same length, since the counter
    // has two digits throughout. The upload below makes the expected 31.
    for (int i = 10; i < 40; ++i) {
        const std::string n = std::to_string(i);
        h.Exec(
            "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, englishName, barCode) values"
            " ('85000310', '20100000017" +
            n +
            "', '西湖龙井茶 明前特级 250克礼盒装 杭州原产地直供', "
            "'Longjing', '69012345678" +
            n + "')");
    }
    OpenGoods();
    EXPECT_EQ(support::CutTexts(*window), std::vector<std::string>{});
    EXPECT_EQ(GoodsDialog("btnAddGoods",
                          [](forms::TForm& d) {
                              Scan(d, "690173");
                              Press(d, "btnSubmit");
                          }),
              forms::mrOk);
    // The new row can change the widths the list needs, so pending layout work is finished before
    // the texts are measured again. Without this the check could measure the state before the
    // upload.
    support::SettleLayouts(*window);
    EXPECT_EQ(Captions().size(), 31u);
    EXPECT_EQ(support::CutTexts(*window), std::vector<std::string>{});
}

// Both lists hold a row, so the double click lands below existing rows and not in an empty list.
// With nothing selected, each handler has to answer with the message and must not fall back on the
// first row.
TEST_F(HtGoodsPage, ADoubleClickBesideTheRowsWithNoneSelectedActsOnNoRow) {
    h.Exec(
        "insert into G_Cfg_LogisticList(LogisticID, name) values(5, '顺丰速运');"
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode) values"
        " ('85000310', '690173', '龙井', '690173')");
    Open();
    const struct {
        int page;
        const char* list;
    } lists[] = {{1, "lvLogistic"}, {2, "lvGoods"}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        // Cleared on each pass, so the message from the previous list cannot satisfy the check for
        // this one.
        h.App().boxes.clear();
        ChoosePage(l.page);
        support::DoubleClickBelowTheRows(List(l.list));
        EXPECT_EQ(Boxes(), std::vector<std::string>{"[] 请选择一条记录!"});
    }
    // The stock query of the goods page takes the selected row the same way.
    h.App().boxes.clear();
    Find<QAction>("mGetStock")->trigger();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"[] 请选择一条记录!"});
    // Counted over the whole test: neither the two double clicks nor the stock query opened a
    // dialog or sent a request.
    EXPECT_EQ(h.App().modalRuns, 0);
    EXPECT_EQ(service.Count(), 0u);
}

TEST_F(HtGoodsPage, TheFirstGoodsDialogTakesTheStoredDebugSwitch) {
    // Written before the window opens, so the stored switch is already on when the page first
    // reads it.
    h.WriteIni("[Default]\r\nIsDebug=1\r\n");
    OpenGoods();
    // An unsaved change of the switch is undone by the first dialog; the dialog logs with the stored one.
    Find<QCheckBox>("chkIsDebug")->setChecked(false);
    GoodsDialog("btnAddGoods", [](forms::TForm& d) {
        Scan(d, "690173");
        Press(d, "btnSubmit");
    });
    // The box was unchecked by hand but not saved. Opening the dialog put the stored 1 back, and
    // the log entries below show that the dialog ran with that value too.
    EXPECT_TRUE(Find<QCheckBox>("chkIsDebug")->isChecked());
    const std::string log = h.LogText("HTLog");
    EXPECT_NE(log.find("商品信息同步接口请求xml:<?xml"), std::string::npos) << log;
    EXPECT_NE(log.find("商品信息同步接口响应xml:"), std::string::npos) << log;
    // The request and its reply are logged in full, but the partner key must not appear in the
    // log.
    EXPECT_EQ(log.find(httest::kPartnerKey), std::string::npos);

    // Later dialogs leave the box as the user set it.
    Find<QCheckBox>("chkIsDebug")->setChecked(false);
    // This dialog is closed without submitting. Opening it is what could reset the box, so no
    // upload is needed to show that the second dialog leaves it unchecked.
    GoodsDialog("btnAddGoods", [](forms::TForm& d) { Press(d, "btnClose"); });
    EXPECT_FALSE(Find<QCheckBox>("chkIsDebug")->isChecked());
}

// Prepares one goods in an open page with no row selected, and captures the stock lists the page
// shows. A test selects the row, queues a reply at the fake service and calls Query; what came of
// it is then in the message boxes and in dialogs.
class HtGoodsPageStock : public HtGoods {
protected:
    void SetUp() override {
        HtGoods::SetUp();
        h.Exec(
            "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode) values"
            " ('85000310', '690173', '龙井', '690173')");
        OpenGoods();
        // Stands in for the user at a modal form: its contents are read while it is still open,
        // then it is closed at once so the query can return.
        h.App().onModal = [this](forms::TForm& form) {
            dialogs.push_back(support::ReadDialog(form));
            return forms::mrClose;
        };
    }
    // Drops the boxes and dialogs of the previous query first, so each check after a call sees the
    // outcome of that call alone. The action is triggered directly because its menu entry is
    // hidden.
    void Query() {
        h.App().boxes.clear();
        dialogs.clear();
        Find<QAction>("mGetStock")->trigger();
    }
    std::vector<support::ShownDialog> dialogs;
};

// Goes from no selection, where the query must end before anything is sent, to a full answer and
// then to two answers with less and less in them.
TEST_F(HtGoodsPageStock, TheStockOfTheSelectedGoodsIsListed) {
    EXPECT_FALSE(Find<QAction>("mGetStock")->isVisible()) << "the menu entry stays hidden";
    Query();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"[] 请选择一条记录!"});
    EXPECT_EQ(service.Count(), 0u);

    Select("lvGoods", 0);
    // The second product is not the one asked for and has no defective quantity. Both rows are
    // expected as the service sent them, with the missing number left empty and not turned into 0.
    service.PushBody(fake::HtInventoryReply({{"690173", "12", "1"}, {"690173-B", "0", ""}}));
    Query();
    const fake::HtRequest request = service.Last();
    EXPECT_TRUE(request.signOk);
    EXPECT_EQ(request.Field("serviceType"), "GetProductInventory");
    // The message id is the goods code of the selected row, the same value that the products
    // element carries.
    EXPECT_EQ(request.Field("msgId"), "690173");
    support::TDocument doc(request.bizData);
    EXPECT_STREQ(doc.Root().name(), "GetProductInventory");
    EXPECT_EQ(support::TDocument::ChildNames(doc.Root()),
              (std::vector<std::string>{"customerCode", "warehouseCode", "products"}));
    EXPECT_EQ(doc.Value("warehouseCode"), "EC_XM_WH");
    EXPECT_EQ(doc.Value("products/product/skuCode"), "690173");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "商品库存信息");
    EXPECT_EQ(dialogs[0].columns, (std::vector<std::string>{"商品SKU", "良品数量", "不良品数量"}));
    EXPECT_EQ(dialogs[0].rows, (support::Rows{{"690173", "12", "1"}, {"690173-B", "0", ""}}));

    // An answer without products shows an empty list; one without bizData shows nothing.
    service.PushBody(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><response><flag>SUCCESS</flag><bizData>"
        "<GetProductInventoryResponse><flag>SUCCESS</flag></GetProductInventoryResponse></bizData>"
        "</response>");
    Query();
    // An answer without products still opens the dialog, so exactly one is expected here and its
    // rows are what is empty.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].rows.empty());
    service.Push(fake::HtAnswer::Success);
    Query();
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(Boxes().empty());
}

// The same single product is sent in different wrappings and must give the same row each time. The
// Chinese letters in its code also show that the text is decoded correctly in each form, which
// digits alone would not.
TEST_F(HtGoodsPageStock, TheAnswerIsListedInEachWayTheServiceWritesIt) {
    Select("lvGoods", 0);
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const std::string products = text::ToUtf8(
        "<products><product><skuCode>龙井-特级</skuCode><normalQuantity>12</normalQuantity>"
        "<defectiveQuantity>1</defectiveQuantity></product></products>");
    const std::string business =
        "<GetProductInventoryResponse><flag>SUCCESS</flag>" + products + "</GetProductInventoryResponse>";
    struct Case {
        const char* way;
        std::string reply;
    };
    std::vector<Case> cases = {
        {"percent-encoded", fake::HtInventoryReply({{"龙井-特级", "12", "1"}})},
        {"plain",
         declaration + "<response><flag>SUCCESS</flag><bizData>" + business + "</bizData></response>"},
        {"as CDATA text", declaration + "<response><flag>SUCCESS</flag><bizData><![CDATA[" + business +
                              "]]></bizData></response>"},
        {"a business answer under another root", declaration +
                                                     "<response><flag>SUCCESS</flag><bizData><Inventory>" +
                                                     products + "</Inventory></bizData></response>"},
    };
    // The reply's own root is the service's to name.
    for (const support::TReplyBody& form :
         support::UnderOtherRoots("<flag>SUCCESS</flag><bizData>" + business + "</bizData>"))
        cases.push_back({form.name, form.body});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        service.PushBody(c.reply);
        Query();
        EXPECT_TRUE(Boxes().empty());
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].rows, (support::Rows{{"龙井-特级", "12", "1"}}));
    }
}

TEST_F(HtGoodsPageStock, TheQueryAndTheUploadSendWithTheSettingsInitReadNotWithTheEdits) {
    // Changed settings, even saved ones, wait for the next Init.
    ChoosePage(0);
    // Nothing listens on this port. Had the page taken the edited address, the request would not
    // reach the fake service and the count below would stay 0.
    SetText(Find("edtURL"), "http://127.0.0.1:" + std::to_string(fake::ClosedPort()) + "/ht/api");
    SetText(Find("edtUserName"), "P-9");
    SetText(Find("edtPassword"), "another key");
    SetText(Find("edtWarehouseID"), "WH-9");
    SetText(Find("edtCustomerid"), "C-9");
    Click("btnSave");
    // Makes sure the save really reached the configuration. If it had failed, the old values would
    // be sent for that reason and the checks below would prove nothing.
    ASSERT_EQ(Cfg("WMSHTCUSTOMERID"), "C-9");
    ChoosePage(2);
    // The address is Init's (the request arrives), and so are the partner id and the key (the sign holds).
    const auto sentWithInitSettings = [this] {
        const fake::HtRequest request = service.Last();
        EXPECT_TRUE(request.signOk);
        EXPECT_EQ(request.Field("partnerId"), "P-100");
        return support::TDocument(request.bizData);
    };

    Select("lvGoods", 0);
    service.PushBody(fake::HtInventoryReply({{"690173", "12", "1"}}));
    Query();
    // Checked before the request is read, as there must be one to read.
    ASSERT_EQ(service.Count(), 1u);
    const support::TDocument query = sentWithInitSettings();
    EXPECT_EQ(query.Value("customerCode"), "85000310");
    EXPECT_EQ(query.Value("warehouseCode"), "EC_XM_WH");
    EXPECT_EQ(dialogs.size(), 1u);

    EXPECT_EQ(GoodsDialog("btnAddGoods",
                          [](forms::TForm& d) {
                              Scan(d, "690180");
                              Press(d, "btnSubmit");
                          }),
              forms::mrOk);
    ASSERT_EQ(service.Count(), 2u);
    EXPECT_EQ(sentWithInitSettings().Value("customerCode"), "85000310");
    // The stored row has to agree with the request: it is kept under the customer code read at
    // Init, not under the saved C-9.
    EXPECT_EQ(Row("customerCode", "690180"), "85000310");
}

// Separates three outcomes: a refusal shows the service's error, a reply that cannot be read ends
// without a message, and a failed transport shows a general message. None of them may open the
// stock list.
TEST_F(HtGoodsPageStock, RefusalsAndTransportFailuresAreShownAndNoListOpens) {
    Select("lvGoods", 0);
    // A refusal in the outer response shows the code alone, while one inside the business answer
    // shows the code and the message. The last case has a SUCCESS flag followed by a FAILURE flag
    // padded with blanks, and products as well. It still counts as refused, and its absent message
    // leaves the end of the text empty.
    const struct {
        std::string reply;
        const char* box;
    } cases[] = {
        {fake::HtReply(fake::HtAnswer::Failure, "E404", "商品不存在"),
         "商品库存查询接口失败, 错误信息: E404"},
        {fake::HtReply(fake::HtAnswer::BizFailureEncoded, "E404", "商品不存在"),
         "商品库存查询接口失败, 错误码: E404错误信息: 商品不存在"},
        {fake::HtReply(fake::HtAnswer::BizFailureRaw, "E404", "商品不存在"),
         "商品库存查询接口失败, 错误码: E404错误信息: 商品不存在"},
        {"<response><flag>SUCCESS</flag><bizData><GetProductInventoryResponse><flag>SUCCESS</flag>"
         "<flag> FAILURE </flag><errorCode>E404</errorCode><products><product><skuCode>690173</skuCode>"
         "</product></products></GetProductInventoryResponse></bizData></response>",
         "商品库存查询接口失败, 错误码: E404错误信息: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        service.PushBody(c.reply);
        Query();
        EXPECT_EQ(Boxes(), std::vector<std::string>{httest::Box(c.box)});
        EXPECT_TRUE(dialogs.empty());
    }
    service.Push(fake::HtAnswer::NotXml);
    Query();
    EXPECT_TRUE(Boxes().empty()) << "an unreadable answer ends the query silently";
    // So does an HTML page, however it is worded.
    for (const support::TReplyBody& page :
         support::HtmlPages("<flag>SUCCESS</flag><bizData><GetProductInventoryResponse><products><product>"
                            "<skuCode>690173</skuCode><normalQuantity>5</normalQuantity></product>"
                            "</products></GetProductInventoryResponse></bizData>")) {
        SCOPED_TRACE(page.name);
        service.PushBody(page.body);
        Query();
        EXPECT_TRUE(Boxes().empty());
        EXPECT_TRUE(dialogs.empty());
    }
    // A redirect is no answer, whatever its body says.
    service.Push(support::Redirect(
        fake::HtInventoryReply({{.skuCode = "690173", .normalQuantity = "5", .defectiveQuantity = "0"}})));
    Query();
    EXPECT_EQ(Boxes(), std::vector<std::string>{httest::Box("获取接口发生异常！")});
    EXPECT_TRUE(dialogs.empty());

    // The address is taken at Init, so changing the stored value is not enough. The window is
    // destroyed first, then the settings are loaded and Init runs again; the new window starts
    // without a selection, so the row is selected anew.
    window.reset();
    h.SetCfg("WMSHTURL", "http://127.0.0.1:" + std::to_string(fake::ClosedPort()) + "/ht/api");
    h.Reload();
    h.Init();
    OpenGoods();
    Select("lvGoods", 0);
    Query();
    EXPECT_EQ(Boxes(), std::vector<std::string>{httest::Box("获取接口发生异常！")});
    EXPECT_TRUE(dialogs.empty());
}

// The parameter is the size of the screen on which the whole walk through the window is repeated.
class HtGoodsPageScreens : public HtGoods, public ::testing::WithParamInterface<QSize> {};

// Names of real length in the lists: the window may grow as the goods page first fills, about its centre and
// within the screen, and then keeps its size and place whatever the user does on it; the goods uploaded has
// a longer name than any listed, and the count below the list stays as the page last read it.
TEST_P(HtGoodsPageScreens, TheWindowStaysOnItsScreenAndKeepsItsPlaceOnceTheGoodsPageFilled) {
    QScreen* screen = support::ScreenOfSize(GetParam());
    // Stops here when there is no screen of this size, because the pointer is dereferenced below.
    ASSERT_NE(screen, nullptr);
    // The bar code row supplies the name of the goods uploaded later. That name ends with words
    // the listed goods lack, so the search for them finds the uploaded goods alone.
    h.Exec(
        "insert into G_Cfg_LogisticList(LogisticID, name) values(1, '某某速运(集团)有限公司华南分公司'),"
        " (2, '圆通速递(上海)有限公司');"
        "insert into V_WMS_HTGoodsBarCode(BarCode, GoodsID, SpecID, GoodsName, GoodsName2, GoodsLen,"
        " GoodsWidth, GoodsHeight, Volume) values('6901234567890', 21, 0,"
        " '西湖龙井茶 明前特级 250克礼盒装 杭州原产地直供 狮峰山茶园', 'West Lake Longjing, Special Grade',"
        " 1, 1, 1, 1)");
    for (int i = 10; i < 30; ++i) {
        const std::string n = std::to_string(i);
        h.Exec(
            "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, englishName, barCode) values"
            " ('85000310', '20100000017" +
            n + "', '西湖龙井茶 明前特级 250克礼盒装 杭州原产地直供', 'West Lake Longjing', '69012345678" +
            n + "')");
    }
    // The steps build on each other and their order matters: the upload needs the goods page
    // chosen, and the search needs the uploaded row.
    support::GoThrough(*screen, QSize(644, 449), [this]() -> QWidget& { return Open(); },
                       {{"the goods page chosen", [this] { ChoosePage(2); }, true},
                        {"a goods uploaded",
                         [this] {
                             EXPECT_EQ(GoodsDialog("btnAddGoods",
                                                   [](forms::TForm& d) {
                                                       Scan(d, "6901234567890");
                                                       Press(d, "btnSubmit");
                                                   }),
                                       forms::mrOk);
                             // The 20 inserted rows plus the uploaded one. The list gains the row
                             // without the page being read again, so the count below it still says
                             // 20.
                             EXPECT_EQ(Captions().size(), 21u);
                             EXPECT_EQ(Status(), "总记录：20条");
                         }},
                        {"a search",
                         [this] {
                             Search(1, 2, "狮峰");
                             EXPECT_EQ(Captions().size(), 1u);
                         }},
                        {"the goods page read again",
                         [this] {
                             // Leaving for the settings page and coming back reads the goods
                             // again, this time with the long uploaded name among them.
                             ChoosePage(0);
                             ChoosePage(2);
                         }},
                        {"the carrier page chosen", [this] { ChoosePage(1); }}});
}

// Runs the walk once for each listed screen size, with the size shown in the test's name.
INSTANTIATE_TEST_SUITE_P(Screens, HtGoodsPageScreens, ::testing::ValuesIn(support::kScreenSizes),
                         support::ScreenName);

}  // namespace
