// The HT goods page: the client's paged read of the goods, the search, the goods dialog uploading to the fake
// HT service, the stored rows, and the stock query.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/text.h"
#include "tests/ht/ht_settings_fixture.h"
#include "tests/support/hostile_replies.h"
#include "tests/support/test_document.h"

namespace {

using httest::HtSettingsTest;
using support::SetText;
using support::Text;

// The fixture adds the goods page to the settings window's fixture. Pages are chosen by index: 0
// holds the settings, 1 the logistics list and 2 the goods. Its helpers look at three separate
// places: the commands sent through the client, the rows on the screen, and the stored table.
class HtGoods : public HtSettingsTest {
protected:
    // Choosing the page is what reads the list, so rows that a test wants to see there must be
    // inserted before this call or be followed by a return to the page.
    void OpenGoods() {
        Open();
        ChoosePage(2);
    }
    // These texts come from the client's command record, not from the database's statement log.
    // The record keeps growing, so tests look at its last entry or compare its size before and
    // after a step.
    std::vector<std::string> PageCommands() {
        std::vector<std::string> texts;
        for (const auto& command : h.Db().HostCommands().Commands())
            if (command.Name == "GetPageData") texts.push_back(command.Text);
        return texts;
    }
    // The column index means 0 skuCode, 1 name, 2 barCode and 3 show all. The type index means 0
    // ends with, 1 begins with, 2 contains and 3 equals. The indexes are set from code, which in
    // Qt does not emit activated, so choosing column 3 here does not clear the filter by itself.
    void Search(int column, int type, const std::string& keyword) {
        Find<QComboBox>("ComboBox1")->setCurrentIndex(column);
        Find<QComboBox>("cbbType")->setCurrentIndex(type);
        SetText(Find("edtSkuCode"), keyword);
        Click("btnSearch");
    }
    // The first cell of a row is its skuCode, so the result gives both which goods are listed and
    // their order.
    std::vector<std::string> Captions() {
        std::vector<std::string> captions;
        for (const auto& row : support::TreeRows(List("lvGoods"))) captions.push_back(row.at(0));
        return captions;
    }
    std::string Status() { return forms::FromQString(Find<QLabel>("StatusBar1")->text()); }
    // Both arguments go into the SQL as they stand, so a quote in the code must be doubled by the
    // caller: the barcode 69'01 is asked for as 69''01.
    std::string Row(const std::string& columns, const std::string& skuCode) {
        return h.Scalar("select " + columns + " from G_Wms_HT_GoodsInfo where skuCode='" + skuCode + "'");
    }
};

TEST_F(HtGoods, TheListIsReadPageByPageThroughTheClient) {
    // The codes run from 69001 to 69250. The zero padding matters because the list is ordered by
    // skuCode as text, and with equal lengths text order and number order agree.
    h.Exec(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 250) "
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, englishName, barCode) "
        "select '85000310', printf('69%03d', i), '茶' || i, 'tea', printf('69%03d', i) from n");
    Open();
    EXPECT_TRUE(PageCommands().empty()) << "the list is read when its page is chosen";
    ChoosePage(2);
    // The arguments of a command are separated by commas, so the commas inside the column list are
    // written as [_DH_]. After the columns come the page size 100, page 1, an empty filter, an
    // empty reserved argument and the order.
    EXPECT_EQ(PageCommands(),
              std::vector<std::string>{"Fun(GetPageData,G_Wms_HT_GoodsInfo,skuCode,skuCode[_DH_]name[_DH_]"
                                       "englishName[_DH_]barCode,100,1,,,skuCode desc)"});
    EXPECT_EQ(Status(), "总记录：250条");
    const std::vector<std::string> captions = Captions();
    // Page 1 in descending order holds 100 codes, from 69250 down to 69151. The size is asserted
    // first because front and back need a list that is not empty.
    ASSERT_EQ(captions.size(), 100u);
    EXPECT_EQ(captions.front(), "69250");
    EXPECT_EQ(captions.back(), "69151");
    EXPECT_EQ(support::TreeRows(List("lvGoods"))[0],
              (std::vector<std::string>{"69250", "茶250", "tea", "69250"}));
    EXPECT_FALSE(Find<QWidget>("SpeedButton20")->isVisible()) << "the paging bar stays hidden";
    // 250 rows at 100 a page make 3 pages, the last one with 50 rows.
    EXPECT_EQ(forms::FromQString(Find<QLabel>("Label5")->text()), "总3页，当前第1页");

    // Every return to the page reads page 1 again.
    ChoosePage(0);
    ChoosePage(2);
    // The count is 2 because the record still holds the command of the first visit.
    EXPECT_EQ(PageCommands().size(), 2u);
    EXPECT_EQ(h.Db().OpenHandles(), 0);
}

TEST_F(HtGoods, TheHiddenPagingButtonsReadTheirPageWithoutCountingAgain) {
    h.Exec(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 250) "
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode) "
        "select '85000310', printf('69%03d', i), '茶' || i, printf('69%03d', i) from n");
    OpenGoods();
    const std::string command =
        "Fun(GetPageData,G_Wms_HT_GoodsInfo,skuCode,skuCode[_DH_]name[_DH_]englishName[_DH_]barCode,";
    // The steps depend on each other, since each button starts from the page the one before it
    // left: next to 2, last to 3, previous to 2, first to 1. SpeedButton22 then asks for
    // everything as one page, with a size of 3 pages times 100 = 300, and gets the 250 rows there
    // are. Page 2 starts at 69150 and page 3 at 69050.
    const struct {
        const char* button;
        std::string sent;  // size, page, filter, reserved and order
        size_t rows;
        const char* first;
        const char* label;
    } steps[] = {
        {"SpeedButton20", "100,2,,,skuCode desc)", 100, "69150", "总3页，当前第2页"},
        {"SpeedButton21", "100,3,,,skuCode desc)", 50, "69050", "总3页，当前第3页"},
        {"SpeedButton16", "100,2,,,skuCode desc)", 100, "69150", "总3页，当前第2页"},
        {"SpeedButton15", "100,1,,,skuCode Desc)", 100, "69250", "总3页，当前第1页"},
        {"SpeedButton22", "300,1,,,skuCode desc)", 250, "69250", "总3页，当前第1页"},
    };
    // Mark gives the position in the database's statement log, where the counting query of a
    // search shows up. If it has not moved after the steps, the total shown was reused.
    const size_t counts = Mark();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.button);
        Click(step.button);
        EXPECT_EQ(PageCommands().back(), command + step.sent);
        const std::vector<std::string> captions = Captions();
        EXPECT_EQ(captions.size(), step.rows);
        // The check for an empty list keeps a failed read a plain mismatch, since front on an
        // empty vector is undefined.
        EXPECT_EQ(captions.empty() ? "" : captions.front(), step.first);
        EXPECT_EQ(forms::FromQString(Find<QLabel>("Label5")->text()), step.label);
    }
    EXPECT_EQ(Mark(), counts) << "paging counts nothing again";
    // Past the last page the button stops without a read.
    Click("SpeedButton21");
    // SpeedButton21 has just gone to page 3, the last one. Its own read is included in this
    // number, so a further command could come only from the next-page button.
    const size_t reads = PageCommands().size();
    Click("SpeedButton20");
    EXPECT_EQ(PageCommands().size(), reads);
}

TEST_F(HtGoods, TheSearchEscapesTheKeywordForTheCommandAndQuotesItForTheCount) {
    h.Exec(
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode) values"
        " ('85000310', '690173', 'O''Brien,(红)茶', '690173'), ('85000310', '690180', '白茶', '690180')");
    OpenGoods();
    // The position is taken before the search, so the statement found there is the first one the
    // search runs, which is its count.
    const size_t mark = Mark();
    // The blanks around the keyword are cut off and its quote is doubled in both texts. The comma
    // and the brackets would break the command's argument list, so there they become [_DH_],
    // [_ZKH_] and [_YKH_]; the count goes to the database as plain SQL and keeps them.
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

TEST_F(HtGoods, SearchModesAndMatchTypes) {
    h.Exec(
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode) values"
        " ('85000310', 'AB12', '龙井', 'X12'), ('85000310', 'B12A', '白龙', 'X12B'),"
        " ('85000310', '12AB', '红茶', '1X2')");
    OpenGoods();
    // Results come in descending skuCode order, so a search that finds all three gives B12A, AB12,
    // 12AB. Worked cases: the name 白龙 ends with 龙 and belongs to B12A, while 龙井 begins with it and
    // belongs to AB12. The keyword 1_ finds all three codes although none contains an underscore,
    // because LIKE reads it as any one character and the search does not escape it.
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
    // The keyword x matches nothing in the codes and is there because a blank one would be
    // refused. The list still shows AB12, which is the filter of the search before.
    Search(3, 0, "x");
    EXPECT_EQ(Captions(), std::vector<std::string>{"AB12"});
    // The signal is emitted by hand to stand for a user's choice, since setting the index from
    // code does not raise it.
    Find<QComboBox>("ComboBox1")->activated(3);
    EXPECT_EQ(Captions().size(), 3u);
    EXPECT_EQ(FocusName(), "edtSkuCode");

    h.App().boxes.clear();
    const size_t commands = PageCommands().size();
    // A keyword of blanks counts as empty. The search is refused with a box, the focus goes back
    // to the keyword and no page is read.
    Search(0, 0, "  ");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"[] 请输入有效的关键词！"});
    EXPECT_EQ(FocusName(), "edtSkuCode");
    EXPECT_EQ(PageCommands().size(), commands);
}

TEST_F(HtGoods, AnAcceptedUploadIsStoredUnderTheBarcodeAndListed) {
    h.Exec(
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode) values"
        " ('85000310', '690180', '白茶', '690180')");
    OpenGoods();
    // This search leaves a filter on the list that the new goods 690173 do not match, which is
    // what the check of the appended row needs.
    Search(0, 3, "690180");
    ASSERT_EQ(Captions().size(), 1u);
    // The callback works inside the open dialog and GoodsDialog returns the modal result: mrOk
    // after an accepted upload, mrNone in the tests where the upload is refused.
    EXPECT_EQ(GoodsDialog("btnAddGoods",
                          [](forms::TForm& d) {
                              EXPECT_EQ(d.Caption(), "百世仓上传商品");
                              EXPECT_EQ(Edit(d, "edtSKULENGTH"), "1");
                              Scan(d, " 690173 ");
                              EXPECT_FALSE(d.isHidden()) << "Enter looks up and presses no button";
                              // The code shown is the goods id 17 followed by the specification id
                              // 3. It becomes the msgId, while the product itself is sent and
                              // stored with the barcode 690173 as its skuCode.
                              EXPECT_EQ(Edit(d, "edtskuCode"), "173");
                              EXPECT_EQ(Edit(d, "edtGoodsname"), "西湖龙井");
                              EXPECT_EQ(Edit(d, "edtenglishName"), "Longjing");
                              EXPECT_EQ(Edit(d, "edtweight"), "0.25");
                              EXPECT_EQ(Edit(d, "edtvolume"), "480");
                              // A price of blanks counts as no price: the request has no element
                              // for it and the column is stored as null.
                              SetText(support::Child<QLineEdit>(d, "edtPRICE"), " ");
                              SetText(support::Child<QLineEdit>(d, "edtpackCode"), " PK-1 ");
                              Press(d, "btnSubmit");
                          }),
              forms::mrOk);
    const fake::HtRequest request = service.Last();
    EXPECT_TRUE(request.signOk);
    EXPECT_EQ(request.Field("serviceType"), "SyncProductInfo");
    EXPECT_EQ(request.Field("msgType"), "sync");
    EXPECT_EQ(request.Field("msgId"), "173");
    support::TDocument doc(request.bizData);
    EXPECT_STREQ(doc.Root().name(), "SyncProductInfo");
    EXPECT_EQ(doc.Value("customerCode"), "85000310");
    EXPECT_EQ(
        support::TDocument::ChildNames(doc.Root().child("products").child("product")),
        (std::vector<std::string>{"skuCode", "actionType", "name", "englishName", "category", "barCode",
                                  "volume", "length", "width", "height", "weight", "unit", "packCode"}));
    EXPECT_EQ(doc.Value("products/product/skuCode"), "690173");
    EXPECT_EQ(doc.Value("products/product/barCode"), "690173");
    EXPECT_EQ(doc.Value("products/product/actionType"), "ADD-OW");

    // In SQLite a null operand makes the whole joined text null, so this one comparison also
    // proves that the joined columns hold values. That is why the price is checked through typeof,
    // and why the empty serialNo shows as nothing between two slashes.
    EXPECT_EQ(
        Row("customerCode || '/' || name || '/' || englishName || '/' || category || '/' || barCode || '/' ||"
            " volume || '/' || length || '/' || width || '/' || height || '/' || weight || '/' || unit || '/'"
            " || packCode || '/' || GoodsID || '/' || SpecID || '/' || serialNo || '/' || typeof(unitPrice)",
            "690173"),
        "85000310/西湖龙井/Longjing/绿茶/690173/480.0/10.0/8.0/6.0/0.25/盒/PK-1/17/3//null");
    // The new row is appended, filter or not, and names the goods by the code a refresh shows.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"690180", "690173"}));
    // The total stays at the 1 row of the last search, because appending the uploaded goods does
    // not count again.
    EXPECT_EQ(Status(), "总记录：1条");
}

TEST_F(HtGoods, AGoodsNameWithANulIsRefusedUnsent) {
    // The zero character is placed in the middle of the name the look-up returns, so it reaches
    // the dialog as the system's own data and not as typed text.
    h.Exec("update V_WMS_HTGoodsBarCode set GoodsName='西湖' || char(0) || '龙井' where BarCode='690173'");
    OpenGoods();
    h.App().boxes.clear();
    // The upload is stopped before sending. The box names the element by its path, the dialog does
    // not close with mrOk, and neither the service nor the table sees the goods.
    EXPECT_EQ(GoodsDialog("btnAddGoods",
                          [](forms::TForm& d) {
                              Scan(d, "690173");
                              Press(d, "btnSubmit");
                          }),
              forms::mrNone);
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{httest::Box("字段[products/product/name]含有控制字符,不能发送。")});
    EXPECT_EQ(service.Count(), 0u);
    EXPECT_EQ(h.Count("select * from G_Wms_HT_GoodsInfo"), 0);
}

TEST_F(HtGoods, AChangeUploadsUnderTheStoredCodeAndRewritesTheRow) {
    h.Exec(
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, englishName, barCode, volume, length,"
        " width, height, unitPrice, GoodsID, SpecID) values"
        " ('85000310', '690173', '龙井', 'LJ', '690173', 480, 10, 8, 6, 99.5, 17, 3)");
    OpenGoods();
    // With no row selected the button shows a box and opens no dialog.
    Click("btnModGoods");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"[] 请选择一条记录!"});
    Select("lvGoods", 0);
    EXPECT_EQ(GoodsDialog("btnModGoods",
                          [](forms::TForm& d) {
                              EXPECT_EQ(d.Caption(), "百世仓商品修改");
                              EXPECT_EQ(
                                  forms::FromQString(support::Child<QPushButton>(d, "btnSubmit")->text()),
                                  "修改");
                              EXPECT_FALSE(support::Child<QLineEdit>(d, "edtBarcode")->isEnabled());
                              // A change shows the stored skuCode here, where an upload of new
                              // goods shows the ids joined, 173. The same stored code is then sent
                              // as the msgId.
                              EXPECT_EQ(Edit(d, "edtskuCode"), "690173");
                              EXPECT_EQ(Edit(d, "edtPRICE"), "99.5");
                              SetText(support::Child<QLineEdit>(d, "edtGoodsname"), " 明前龙井 ");
                              Press(d, "btnSubmit");
                          }),
              forms::mrOk);
    EXPECT_EQ(service.Last().Field("msgId"), "690173");
    EXPECT_EQ(h.Count("select * from G_Wms_HT_GoodsInfo"), 1);
    // The price and both ids were not touched in the dialog and must survive the rewrite. The last
    // part joins the ids 17 and 3 into 173.
    EXPECT_EQ(Row("name || '/' || unitPrice || '/' || GoodsID || SpecID", "690173"), "明前龙井/99.5/173");
    EXPECT_EQ(support::TreeRows(List("lvGoods"))[0],
              (std::vector<std::string>{"690173", "明前龙井", "LJ", "690173"}));

    // "修改" on a stored row without a code still changes that row.
    h.Exec(
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode) values"
        " ('85000310', '', '白茶', '690180')");
    // Leaving the page and coming back reads the list again, which brings in the row just
    // inserted. An empty code sorts last in descending order, so that row has index 1.
    ChoosePage(0);
    ChoosePage(2);
    Select("lvGoods", 1);
    // The dialog must know from the button that it changes a row. If it went by the code being
    // filled, this row would open as new goods.
    GoodsDialog("btnModGoods", [](forms::TForm& d) {
        EXPECT_EQ(d.Caption(), "百世仓商品修改");
        EXPECT_EQ(Edit(d, "edtBarcode"), "690180");
        Press(d, "btnClose");
    });
}

TEST_F(HtGoods, ADoubleClickBesideTheRowsWithNoneSelectedActsOnNoRow) {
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
        h.App().boxes.clear();
        ChoosePage(l.page);
        // The click lands in the empty area under the last row, so the list has rows but no
        // selected one. The handler has to check the selection before it uses it.
        support::DoubleClickBelowTheRows(List(l.list));
        EXPECT_EQ(Boxes(), std::vector<std::string>{"[] 请选择一条记录!"});
    }
    // The stock query of the goods page takes the selected row the same way.
    h.App().boxes.clear();
    Find<QAction>("mGetStock")->trigger();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"[] 请选择一条记录!"});
    // Neither the two lists nor the stock query may have opened a dialog.
    EXPECT_EQ(h.App().modalRuns, 0);
    EXPECT_EQ(service.Count(), 0u);
}

TEST_F(HtGoods, TheDialogRefusesBeforeAnyRequest) {
    h.Exec(
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode, GoodsID, SpecID) values"
        " ('85000310', '690180', '白茶', '690180', 18, 0)");
    OpenGoods();
    // Each case breaks one thing in an otherwise complete dialog, then checks the box and the
    // field that gets the focus. The last two leave the fields as looked up: 690180 is stored by
    // its barcode, and 690181 is refused because its goods already have a row, even though that
    // barcode is new.
    const struct {
        const char* barcode;
        const char* edit;  // emptied, or given "abc" when number is set
        bool number;
        const char* message;
        const char* focus;
    } cases[] = {
        {"690173", "edtGoodsname", false, "商品名称不能为空！", "edtGoodsname"},
        {"690173", "edtSKUWIDTH", false, "宽度不能为空！", "edtSKUWIDTH"},
        {"690173", "edtvolume", false, "体积不能为空！", "edtvolume"},
        {"690173", "edtPRICE", true, "商品价格必须是数字！", "edtPRICE"},
        {"690173", "edtweight", true, "商品重量必须是数字！", "edtweight"},
        {"690173", "edtSKUHIGH", true, "高度必须是数字！", "edtSKUHIGH"},
        {"690180", nullptr, false, "已存在该条码的商品,不能重复添加！", "edtBarcode"},
        // Another barcode of goods already registered.
        {"690181", nullptr, false, "已存在该商品的记录,不能重复添加！", "edtBarcode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        h.App().boxes.clear();
        EXPECT_EQ(GoodsDialog("btnAddGoods",
                              [&](forms::TForm& d) {
                                  Scan(d, c.barcode);
                                  // A null edit changes nothing, so the press gets as far as the
                                  // duplicate checks. A single blank counts as empty, and 1,5 is
                                  // no number because the comma is not taken as a decimal point.
                                  if (c.edit)
                                      SetText(support::Child<QLineEdit>(d, c.edit), c.number ? "1,5" : " ");
                                  Press(d, "btnSubmit");
                                  // The focus widget can be null, which is compared as an empty
                                  // name so that the case fails without a crash.
                                  QWidget* focus = d.focusWidget();
                                  EXPECT_EQ(focus ? focus->objectName().toStdString() : "", c.focus);
                              }),
                  forms::mrNone);
        EXPECT_EQ(Boxes(), std::vector<std::string>{httest::Box(c.message)});
    }
    h.App().boxes.clear();
    EXPECT_EQ(GoodsDialog("btnAddGoods", [](forms::TForm& d) { Press(d, "btnSubmit"); }), forms::mrNone);
    EXPECT_EQ(Boxes(), std::vector<std::string>{httest::Box("商品条码不能为空！")});
    EXPECT_EQ(service.Count(), 0u);
    // The one row left is the one inserted at the start.
    EXPECT_EQ(h.Count("select * from G_Wms_HT_GoodsInfo"), 1);
}

// The sizes, weight and price take plain decimal numbers without a sign, as in the other goods dialogs.
TEST_F(HtGoods, ANumberFieldTakesOnlyADecimalNumber) {
    OpenGoods();
    const std::string refusal = httest::Box("商品价格必须是数字！");
    // A blank before the number is cut off, so it is taken. Hexadecimal, exponents, signs, nan and
    // inf are refused although common conversion functions accept them, and so is a lone point.
    // The long last value is well formed, so its refusal shows that the size is limited too.
    const struct {
        std::string value;
        bool taken;
    } cases[] = {
        {"12", true},   {"12.5", true},   {" 12", true},  {"0x1A", false},
        {"nan", false}, {"inf", false},   {"1e3", false}, {"+1", false},
        {"-1", false},  {"1.2.3", false}, {".", false},   {"1000000000000000000000000000000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        h.App().boxes.clear();
        GoodsDialog("btnAddGoods", [&](forms::TForm& d) {
            Scan(d, "690173");
            SetText(support::Child<QLineEdit>(d, "edtPRICE"), c.value);
            Press(d, "btnSubmit");
        });
        const std::vector<std::string> boxes = Boxes();
        // The test looks for the price refusal alone, so other boxes do not matter. The comparison
        // is true when that box is absent, which must match taken.
        EXPECT_EQ(std::find(boxes.begin(), boxes.end(), refusal) == boxes.end(), c.taken);
        // A taken price stores 690173, so the table is emptied to let the next round start with
        // goods that are not registered.
        h.Exec("delete from G_Wms_HT_GoodsInfo");
    }
}

TEST_F(HtGoods, ABarcodeChangedAfterItsLookUpIsLookedUpAgainBeforeTheUpload) {
    OpenGoods();
    // Enter fills the dialog; typing another barcode and pressing "上传" must not send the first goods'
    // fields under the second barcode.
    EXPECT_EQ(GoodsDialog("btnAddGoods",
                          [](forms::TForm& d) {
                              Scan(d, "690173");
                              // The quote in this barcode also tests that it is quoted for the
                              // look-up, the duplicate check and the insert.
                              SetText(support::Child<QLineEdit>(d, "edtBarcode"), "69'01");
                              Press(d, "btnSubmit");
                          }),
              forms::mrOk);
    // The msgId joins the goods id 19 and the specification id 1 of the second goods. With the
    // fields of the first goods it would have been 173.
    EXPECT_EQ(service.Last().Field("msgId"), "191");
    // Goods with only the required fields: no element for an empty one.
    support::TDocument doc(service.Last().bizData);
    EXPECT_EQ(support::TDocument::ChildNames(doc.Root().child("products").child("product")),
              (std::vector<std::string>{"skuCode", "actionType", "name", "barCode", "volume", "length",
                                        "width", "height"}));
    EXPECT_EQ(Row("name || '/' || GoodsID || SpecID || '/' || volume", "69''01"), "红茶/191/8.0");

    h.App().boxes.clear();
    EXPECT_EQ(GoodsDialog("btnAddGoods",
                          [](forms::TForm& d) {
                              Scan(d, "690180");
                              // No goods have this barcode, so the repeated look-up fails. The
                              // fields still hold the goods of 690180, and the upload has to stop
                              // there; the service's count stays at the 1 request from before.
                              SetText(support::Child<QLineEdit>(d, "edtBarcode"), "000");
                              Press(d, "btnSubmit");
                          }),
              forms::mrNone);
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{httest::Box("Zembrin中找不到这个商品条码, 请输入正确的条码！")});
    EXPECT_EQ(service.Count(), 1u);
}

// A barcode typed without Enter, then "上传" pressed with the mouse: the barcode's box once, then the checks
// in order with their focus; the next click looks the same barcode up no more.
TEST_F(HtGoods, AClickShowsTheBarcodesBoxOnceThenTheChecksInOrder) {
    OpenGoods();
    const std::string miss = httest::Box("Zembrin中找不到这个商品条码, 请输入正确的条码！");
    const std::string noCode = httest::Box("商品编码不能为空！");
    using Names = std::vector<std::string>;
    // With nothing scanned, the first click reports the unknown barcode and goes on to the empty
    // code, and the second click reports just the empty code. After a scan of 690173 the fields
    // belong to other goods than the typed barcode, so every click stops at the barcode and keeps
    // the focus there.
    const struct {
        const char* scanned;
        Names first, second;
        const char* focus;
    } cases[] = {
        {"", {miss, noCode}, {noCode}, "edtskuCode"},
        {"690173", {miss}, {miss}, "edtBarcode"},  // the fields hold other goods
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scanned);
        std::vector<support::TClickSeen> seen;
        GoodsDialog("btnAddGoods", [&](forms::TForm& d) {
            // An empty string means no scan, which leaves the fields of the dialog blank.
            if (*c.scanned) Scan(d, c.scanned);
            seen = support::TypedBarcodeThenTwoClicks(h, d, *support::Child<QPushButton>(d, "btnSubmit"),
                                                      [this] { return Boxes(); });
        });
        // Both entries are read by index below, so a missing click has to end the test here.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].boxes, c.first);
        EXPECT_EQ(seen[1].boxes, c.second);
        EXPECT_EQ(seen[0].focus, c.focus);
        EXPECT_EQ(seen[1].focus, c.focus);
    }
    EXPECT_EQ(service.Count(), 0u);
}

TEST_F(HtGoods, EveryFieldTheUploadRequiresCarriesTheStar) {
    OpenGoods();
    // Stored already: with every required field filled the upload stops at the duplicate, sending nothing.
    h.Exec("insert into G_Wms_HT_GoodsInfo(skuCode, barCode) values('999', '690173')");
    std::vector<std::string> unstarred;
    GoodsDialog("btnAddGoods", [&](forms::TForm& d) {
        Scan(d, "690173");
        // The helper gets the number of boxes and the text of the last one. The second callback
        // uses back, so it may be called only once a box has been shown.
        unstarred = support::RequiredWithoutStar(
            d, [this] { return h.App().boxes.size(); }, [this] { return h.App().boxes.back().text; });
    });
    EXPECT_EQ(unstarred, std::vector<std::string>{});
    EXPECT_EQ(service.Count(), 0u);
}

TEST_F(HtGoods, ARefusedOrFailedUploadKeepsTheDialogOpenAndStoresNothing) {
    OpenGoods();
    // An outer failure shows its error code alone, while a failure inside the business part shows
    // the code and the decoded text. In the third reply a second flag says FAILURE after the first
    // says SUCCESS, and the upload must count as failed.
    const struct {
        std::string reply;
        std::string box;
    } cases[] = {
        {fake::HtReply(fake::HtAnswer::Failure, "E01", "条码重复"), "商品信息同步接口失败, 错误信息: E01"},
        {fake::HtReply(fake::HtAnswer::BizFailureEncoded, "E02", "条码重复"),
         "商品信息同步接口失败, 错误码: E02错误信息: 条码重复"},
        {"<response><flag>SUCCESS</flag><flag>FAILURE</flag><errorCode>E03</errorCode></response>",
         "商品信息同步接口失败, 错误信息: E03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        h.App().boxes.clear();
        // The reply is queued before the dialog opens and answers the one request that its upload
        // sends.
        service.PushBody(c.reply);
        EXPECT_EQ(GoodsDialog("btnAddGoods",
                              [](forms::TForm& d) {
                                  Scan(d, "690173");
                                  Press(d, "btnSubmit");
                              }),
                  forms::mrNone);
        EXPECT_EQ(Boxes(), std::vector<std::string>{httest::Box(c.box)});
    }
    // A page that is not the service's reply is one that cannot be read, however it is worded: no box.
    for (const support::TForeignPage& page : support::ForeignPages("response", "<flag>SUCCESS</flag>")) {
        SCOPED_TRACE(page.name);
        h.App().boxes.clear();
        service.PushBody(page.body);
        EXPECT_EQ(GoodsDialog("btnAddGoods",
                              [](forms::TForm& d) {
                                  Scan(d, "690173");
                                  Press(d, "btnSubmit");
                              }),
                  forms::mrNone);
        EXPECT_TRUE(Boxes().empty());
    }
    // A redirect is no answer, whatever its body says.
    h.App().boxes.clear();
    // The redirect carries a success reply as its body. It must end as a transport failure with
    // its own box, because reading the body would store goods the service never accepted.
    service.Push(support::Redirect(fake::HtReply(fake::HtAnswer::Success)));
    EXPECT_EQ(GoodsDialog("btnAddGoods",
                          [](forms::TForm& d) {
                              Scan(d, "690173");
                              Press(d, "btnSubmit");
                          }),
              forms::mrNone);
    EXPECT_EQ(Boxes(), std::vector<std::string>{httest::Box("获取接口发生异常！")});
    EXPECT_EQ(h.Count("select * from G_Wms_HT_GoodsInfo"), 0);
    EXPECT_TRUE(Captions().empty());
}

TEST_F(HtGoods, TheFirstGoodsDialogTakesTheStoredDebugSwitch) {
    // The file is written before the window opens, so the stored switch is on while the box is
    // cleared below.
    h.WriteIni("[Default]\r\nIsDebug=1\r\n");
    OpenGoods();
    // An unsaved change of the switch is undone by the first dialog; the dialog logs with the stored one.
    Find<QCheckBox>("chkIsDebug")->setChecked(false);
    GoodsDialog("btnAddGoods", [](forms::TForm& d) {
        Scan(d, "690173");
        Press(d, "btnSubmit");
    });
    EXPECT_TRUE(Find<QCheckBox>("chkIsDebug")->isChecked());
    const std::string log = h.LogText("HTLog");
    EXPECT_NE(log.find("商品信息同步接口请求xml:<?xml"), std::string::npos) << log;
    EXPECT_NE(log.find("商品信息同步接口响应xml:"), std::string::npos) << log;
    // The request and the reply are logged in full, but the partner key must not appear in the
    // log.
    EXPECT_EQ(log.find(httest::kPartnerKey), std::string::npos);

    // Later dialogs leave the box as the user set it.
    Find<QCheckBox>("chkIsDebug")->setChecked(false);
    GoodsDialog("btnAddGoods", [](forms::TForm& d) { Press(d, "btnClose"); });
    EXPECT_FALSE(Find<QCheckBox>("chkIsDebug")->isChecked());
}

// The fixture lists one goods row and replaces the modal run of the stock list. Each dialog the
// query opens is copied into dialogs and closed at once, so a test can check what was shown after
// the window is gone.
class HtStock : public HtGoods {
protected:
    // The row is inserted before the page opens, because the list is read at that moment. It is
    // not selected, so a test has to do this itself before a query can send anything.
    void SetUp() override {
        HtGoods::SetUp();
        h.Exec(
            "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode) values"
            " ('85000310', '690173', '龙井', '690173')");
        OpenGoods();
        // The contents are read while the form still exists. Returning mrClose ends the modal run,
        // which no user is there to close.
        h.App().onModal = [this](forms::TForm& form) {
            dialogs.push_back(support::ReadDialog(form));
            return forms::mrClose;
        };
    }
    // Boxes and dialogs are cleared first, so what a test sees afterwards comes from this query
    // alone.
    void Query() {
        h.App().boxes.clear();
        dialogs.clear();
        Find<QAction>("mGetStock")->trigger();
    }
    std::vector<support::ShownDialog> dialogs;
};

TEST_F(HtStock, TheStockOfTheSelectedGoodsIsListed) {
    EXPECT_FALSE(Find<QAction>("mGetStock")->isVisible()) << "the menu entry stays hidden";
    Query();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"[] 请选择一条记录!"});
    EXPECT_EQ(service.Count(), 0u);

    Select("lvGoods", 0);
    // Two products come back for one requested code, and both must be listed in the order of the
    // reply. The empty defective quantity stays empty and is not turned into 0.
    service.PushBody(fake::HtInventoryReply({{"690173", "12", "1"}, {"690173-B", "0", ""}}));
    Query();
    const fake::HtRequest request = service.Last();
    EXPECT_TRUE(request.signOk);
    EXPECT_EQ(request.Field("serviceType"), "GetProductInventory");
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
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].rows.empty());
    // This success has no business part, so there is nothing to list: no dialog opens, and no box
    // is shown either.
    service.Push(fake::HtAnswer::Success);
    Query();
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(HtStock, TheAnswerIsListedInEachWayTheServiceWritesIt) {
    Select("lvGoods", 0);
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // The replies declare UTF-8, so the text written here is converted to match that declaration
    // before it is put into them.
    const std::string business = text::ToUtf8(
        "<GetProductInventoryResponse><flag>SUCCESS</flag><products><product><skuCode>龙井-特级</skuCode>"
        "<normalQuantity>12</normalQuantity><defectiveQuantity>1</defectiveQuantity></product></products>"
        "</GetProductInventoryResponse>");
    // The business part can arrive percent-encoded, as nested elements or as CDATA text. The name
    // with Chinese characters would come out damaged if one of the ways were decoded wrongly or
    // twice.
    const struct {
        const char* way;
        std::string reply;
    } cases[] = {
        {"percent-encoded", fake::HtInventoryReply({{"龙井-特级", "12", "1"}})},
        {"plain",
         declaration + "<response><flag>SUCCESS</flag><bizData>" + business + "</bizData></response>"},
        {"as CDATA text", declaration + "<response><flag>SUCCESS</flag><bizData><![CDATA[" + business +
                              "]]></bizData></response>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        service.PushBody(c.reply);
        Query();
        EXPECT_TRUE(Boxes().empty());
        // The size is checked before dialogs[0] is read, so an answer that is not understood fails
        // the case without reading past the end.
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].rows, (support::Rows{{"龙井-特级", "12", "1"}}));
    }
}

TEST_F(HtStock, TheQueryAndTheUploadSendWithTheSettingsInitReadNotWithTheEdits) {
    // Changed settings, even saved ones, wait for the next Init.
    ChoosePage(0);
    // Nothing listens on this port, so a request sent to the edited address would fail and never
    // reach the fake service.
    SetText(Find("edtURL"), "http://127.0.0.1:" + std::to_string(fake::ClosedPort()) + "/ht/api");
    SetText(Find("edtUserName"), "P-9");
    SetText(Find("edtPassword"), "another key");
    SetText(Find("edtWarehouseID"), "WH-9");
    SetText(Find("edtCustomerid"), "C-9");
    Click("btnSave");
    // This proves that the save reached the table. Otherwise the test could pass just because the
    // edits were never stored.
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
    // The stored row must carry the customer code that was sent, not the edited C-9.
    EXPECT_EQ(Row("customerCode", "690180"), "85000310");
}

TEST_F(HtStock, RefusalsAndTransportFailuresAreShownAndNoListOpens) {
    Select("lvGoods", 0);
    // The outer failure shows the error code alone; a failure inside the business part shows code
    // and text, whether encoded or raw. The last reply has a second flag written with blanks
    // around FAILURE and also lists a product. The failure must win, so the product is not shown,
    // and the missing text leaves the end of the box empty.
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
    // So does a page that is not the service's reply, however it is worded.
    for (const support::TForeignPage& page :
         support::ForeignPages("response",
                               "<flag>SUCCESS</flag><bizData><GetProductInventoryResponse><products><product>"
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

    // The window holds a link to the plug-in object, so it has to go before the reload replaces
    // that object.
    window.reset();
    h.SetCfg("WMSHTURL", "http://127.0.0.1:" + std::to_string(fake::ClosedPort()) + "/ht/api");
    h.Reload();
    // The address is read by Init alone, so the changed setting takes effect only here. The closed
    // port then makes the connection itself fail, with the same box as the redirect.
    h.Init();
    OpenGoods();
    Select("lvGoods", 0);
    Query();
    EXPECT_EQ(Boxes(), std::vector<std::string>{httest::Box("获取接口发生异常！")});
    EXPECT_TRUE(dialogs.empty());
}

}  // namespace
