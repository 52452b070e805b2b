// The TTX goods page of the settings window: an accepted upload stored and listed, the modification of a
// listed goods keeping its key, and the search.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "tests/support/fake_ttx.h"
#include "tests/support/screens.h"
#include "tests/support/shown_dialog.h"
#include "tests/support/test_document.h"
#include "tests/ttx/ttx_goods_fixture.h"
#include "tests/ttx/ttx_settings_fixture.h"

namespace {

using ttxtest::Find;
using ttxtest::Press;
using ttxtest::Scan;
using ttxtest::SetText;
using ttxtest::TtxGoods;
using ttxtest::TtxSettings;

// The two fixtures differ in when the window appears: tests on TtxGoods find window already there,
// while those on TtxSettings call Open themselves and can put rows in the table first.
class TtxGoodsPage : public TtxGoods {};
class TtxGoodsPageSettings : public TtxSettings {};

// Gives an edit's text as std::string, so that it compares directly with literals. Find returns a
// pointer, which is dereferenced here unchecked.
std::string Text(const QLineEdit* edit) { return forms::FromQString(edit->text()); }

// Follows one goods through its whole path: the scan fills the dialog from the goods table, the
// submit sends one request, and the accepted goods must then appear in the request, in the stored
// row and in the list.
TEST_F(TtxGoodsPage, AnAcceptedUploadIsStoredAndListed) {
    EXPECT_EQ(Dialog("btnAddGoods",
                     [](forms::TForm& d) {
                         EXPECT_EQ(forms::FromQString(d.windowTitle()), "商品上传添加");
                         EXPECT_EQ(Text(Find(d, "edtCompanyID")), "ZMBN01");
                         EXPECT_EQ(forms::FromQString(Find<QComboBox>(d, "cbbWareHouseID")->currentText()),
                                   "HZ01");
                         // The blanks around the barcode are deliberate. The request and the
                         // stored row below both hold 690111 without them, so the scanned text has
                         // to be trimmed on the way.
                         Scan(d, " 690111 ");
                         EXPECT_FALSE(d.isHidden()) << "Enter looks up and does not press a button";
                         EXPECT_EQ(Text(Find(d, "edtItemCode")), "G-11");
                         EXPECT_EQ(Text(Find(d, "edtItemName")), "西湖龙井");
                         EXPECT_EQ(Text(Find(d, "edtweight")), "1.5");
                         EXPECT_EQ(Text(Find(d, "edtUnit")), "盒");
                         // Index 0 is the choice that is sent and stored as Y, as the checks of
                         // ControlId further down show.
                         Find<QComboBox>(d, "cbbControlId")->setCurrentIndex(0);
                         Press(d, "btnSubmit");
                     }),
              forms::mrOk);
    // This has to be an ASSERT, since the next line reads element 0 and would run past the end of
    // an empty list.
    ASSERT_EQ(service.Requests().size(), 1u);
    const fake::TtxRequest request = service.Requests()[0];
    EXPECT_EQ(request.subject, "ItemRequest");
    support::TDocument doc(request.document);
    EXPECT_STREQ(doc.Root().name(), "ItemRequest");
    // The names are compared as a vector, so their order counts as well as their presence: a
    // moved, added or dropped element fails.
    EXPECT_EQ(support::TDocument::ChildNames(doc.Root()),
              (std::vector<std::string>{"Company", "WareHouse", "Items"}));
    // The fields stand directly under Items, with no element around each goods. Item is itself the
    // field with the goods code, hence the path Items/Item below.
    EXPECT_EQ(support::TDocument::ChildNames(doc.Root().child("Items")),
              (std::vector<std::string>{"Item", "Brand", "Name", "BarCode", "GoodSpec", "Color", "Length",
                                        "Width", "Height", "Weight", "Unit", "Sprice", "ControlId"}));
    EXPECT_EQ(doc.Value("Items/Item"), "G-11");
    EXPECT_EQ(doc.Value("Items/BarCode"), "690111");
    EXPECT_EQ(doc.Value("Items/ControlId"), "Y");

    // One text of joined columns checks the whole row at once. The 11 is the GoodsID, which is no
    // element of the request, so it has to reach the table by another way than the document; the
    // two zeros are SpecID and bFit.
    EXPECT_EQ(Row("CompanyID || '/' || WareHouseID || '/' || ItemCode || '/' || ItemName || '/' || Weight || "
                  "'/' || "
                  "ControlId || '/' || GoodsID || '/' || SpecID || '/' || bFit",
                  "690111"),
              "ZMBN01/HZ01/G-11/西湖龙井/1.5/Y/11/0/0");
    // No search is pressed after the upload, so the list has to be refreshed by the upload itself.
    EXPECT_EQ(support::TreeRows(*Find<QTreeWidget>(*window, "lvGoods")),
              (support::Rows{{"ZMBN01", "HZ01", "G-11", "西湖龙井", "690111"}}));
}

// The row is found by its barcode before and after the change, so a modification that inserted a
// second row or lost the GoodsID would show in the row or in the list.
TEST_F(TtxGoodsPage, ModifyKeepsTheKeyAndShowsTheNewName) {
    // The row goes straight into the table while the window is already there, so the list learns
    // of it only through the search that follows.
    h.Exec(
        "insert into G_Wms_TTX_GoodsInfo(CompanyID, WareHouseID, ItemCode, ItemName, BarCode, ControlId, "
        "Length,"
        " Width, Height, GoodsID, SpecID, bFit) values ('ZMBN01', 'HZ01', 'G-11', '龙井', '690111', 'Y', 1, "
        "2, 3,"
        " 11, 0, 0)");
    Find<QPushButton>(*window, "btnSearch")->click();
    auto* list = Find<QTreeWidget>(*window, "lvGoods");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // The modification works on the chosen row, so one must be current before the button is
    // pressed.
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_EQ(Dialog("btnModGoods",
                     [](forms::TForm& d) {
                         EXPECT_EQ(forms::FromQString(d.windowTitle()), "商品上传修改");
                         // Adding and modifying share the button btnSubmit; only its caption tells
                         // the two uses apart.
                         EXPECT_EQ(forms::FromQString(Find<QPushButton>(d, "btnSubmit")->text()), "修改");
                         EXPECT_EQ(forms::FromQString(Find<QComboBox>(d, "cbbControlId")->currentText()),
                                   "是");
                         // The barcode is locked while modifying, which is why the row can still
                         // be looked up under 690111 afterwards.
                         EXPECT_TRUE(Find(d, "edtBarcode")->isReadOnly());
                         SetText(Find(d, "edtItemName"), "明前龙井");
                         Press(d, "btnSubmit");
                     }),
              forms::mrOk);
    EXPECT_EQ(Row("ItemCode || '/' || ItemName || '/' || GoodsID", "690111"), "G-11/明前龙井/11");
    // The same list object is read again without a new search: the new name has to arrive in it
    // when the dialog ends.
    EXPECT_EQ(support::TreeRows(*list), (support::Rows{{"ZMBN01", "HZ01", "G-11", "明前龙井", "690111"}}));

    // Without a selection: the plain message.
    list->clearSelection();
    // In Qt clearSelection leaves the current item as it was, so it is taken away separately.
    // Otherwise a handler that asks for the current item would still find the old row.
    list->setCurrentItem(nullptr);
    // Emptied first, so that the single box counted below can only come from this press.
    h.App().boxes.clear();
    Find<QPushButton>(*window, "btnModGoods")->click();
    ASSERT_EQ(h.App().boxes.size(), 1u);
    EXPECT_EQ(h.App().boxes[0].text, "请选择一条记录!");
}

TEST_F(TtxGoodsPageSettings, TheGoodsPageSearches) {
    // The doubled quote is SQL's way to write one, so the first name is stored as 龙井's茶. The three
    // rows share some codes and differ in others, which lets each search below give a telling
    // count.
    h.Exec(
        "insert into G_Wms_TTX_GoodsInfo(CompanyID, WareHouseID, ItemCode, ItemName, BarCode) values"
        " ('O1', 'HZ01', 'A-1', '龙井''s茶', 'B1'), ('O1', 'NB01', 'A-2', '白茶', 'B2'), ('O2', 'HZ01', "
        "'A-3', '红茶', "
        "'B3')");
    // The rows exist before the window opens, so the empty list checked next shows that opening
    // alone does not read them.
    Open();
    auto* list = Find<QTreeWidget>("lvGoods");
    EXPECT_EQ(list->topLevelItemCount(), 0) << "the goods are read when their page is chosen";
    ChoosePage(3);
    EXPECT_EQ(support::TreeRows(*list), (support::Rows{{"O1", "HZ01", "A-1", "龙井's茶", "B1"},
                                                       {"O1", "NB01", "A-2", "白茶", "B2"},
                                                       {"O2", "HZ01", "A-3", "红茶", "B3"}}));
    // Each case is a search kind, a keyword and the rows expected. Kind 1 with HZ finds the two
    // rows in HZ01, so part of a code is enough. Kind 3 with 's shows that a quote in the keyword
    // does not break the search. Kind 5 ignores its keyword: O2 gives 3 rows there but 1 under
    // kind 0. A blank keyword filters nothing.
    const struct {
        int kind;
        const char* keyword;
        size_t rows;
    } cases[] = {{0, "O2", 1}, {1, "HZ", 2}, {2, "A-2", 1}, {3, "'s", 1},
                 {4, "B", 3},  {5, "O2", 3}, {0, " ", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        Find<QComboBox>("ComboBox1")->setCurrentIndex(c.kind);
        SetText(Find("edtSkuCode"), c.keyword);
        Find<QPushButton>("btnSearch")->click();
        EXPECT_EQ(static_cast<size_t>(list->topLevelItemCount()), c.rows);
    }
}

// Runs once for each screen size, which GetParam delivers.
class TtxGoodsPageScreens : public TtxGoods, public ::testing::WithParamInterface<QSize> {
protected:
    // The events are processed at once so that layout work posted by the page change is done
    // before the window is measured.
    void ChoosePage(int index) {
        Find<QTabWidget>(*window, "pgcMain")->setCurrentIndex(index);
        QApplication::processEvents();
    }
    // Looks the list up anew each time, because the test replaces window and an older pointer
    // would dangle.
    int Listed() { return Find<QTreeWidget>(*window, "lvGoods")->topLevelItemCount(); }
};

// Names of real length in the lists: the window may grow as the goods page first fills, about its centre and
// within the screen, and then keeps its size and place whatever the user does on it; the goods uploaded has
// a longer name than any listed.
TEST_P(TtxGoodsPageScreens, TheWindowStaysOnItsScreenAndKeepsItsPlaceOnceTheGoodsPageFilled) {
    QScreen* screen = support::ScreenOfSize(GetParam());
    ASSERT_NE(screen, nullptr);
    // Only this goods has 狮峰 in its name; the twenty rows below leave it out, so the later search
    // for that word finds exactly one.
    h.Exec(
        "insert into G_Cfg_LogisticList(LogisticID, name) values(1, '某某速运(集团)有限公司华南分公司'),"
        " (2, '圆通速递(上海)有限公司');"
        "insert into V_WMS_EMS_TTX_GoodsBarCode(GoodsID, SpecID, GoodsNo, BarCode, GoodsName, Unit, Weight,"
        " GoodsLen, GoodsWidth, GoodsHeight) values(21, 0, 'LJ-2024-MQ-250-GIFT', '6901234567890',"
        " '西湖龙井茶 明前特级 250克礼盒装 杭州原产地直供 狮峰山茶园', '盒', 300, 1, 1, 1)");
    // From 10 to 29 makes 20 rows. The two digits complete barcodes of 13 digits, 6901234567810 to
    // 6901234567829, none of which is the 6901234567890 uploaded later.
    for (int i = 10; i < 30; ++i) {
        const std::string n = std::to_string(i);
        h.Exec(
            "insert into G_Wms_TTX_GoodsInfo(CompanyID, WareHouseID, ItemCode, ItemName, BarCode) values"
            " ('ZMBN01', 'HZ01', 'LJ-2024-MQ-" +
            n + "', '西湖龙井茶 明前特级 250克礼盒装 杭州原产地直供', '69012345678" + n + "')");
    }
    // The steps run in order on one window, each starting from what the last one left. Only the
    // first carries true, being the one during which the window may grow.
    support::GoThrough(*screen, QSize(644, 446),
                       [this]() -> QWidget& {
                           // The new window goes into the fixture's pointer, so the steps and
                           // Listed work on the very window that is measured.
                           window.reset(h->ShowSettings());
                           window->show();
                           QApplication::processEvents();
                           return *window;
                       },
                       {{"the goods page chosen", [this] { ChoosePage(3); }, true},
                        {"a goods uploaded",
                         [this] {
                             EXPECT_EQ(Dialog("btnAddGoods",
                                              [](forms::TForm& d) {
                                                  Scan(d, "6901234567890");
                                                  Find<QComboBox>(d, "cbbControlId")->setCurrentIndex(0);
                                                  Press(d, "btnSubmit");
                                              }),
                                       forms::mrOk);
                             // The 20 rows inserted above and the one just uploaded.
                             EXPECT_EQ(Listed(), 21);
                         }},
                        {"a search",
                         [this] {
                             Find<QComboBox>(*window, "ComboBox1")->setCurrentIndex(3);
                             SetText(Find(*window, "edtSkuCode"), "狮峰");
                             Find<QPushButton>(*window, "btnSearch")->click();
                             EXPECT_EQ(Listed(), 1);
                         }},
                        {"the goods page read again",
                         [this] {
                             // Qt does nothing when the current index is set again, so the page is
                             // left first to make its choice a real change.
                             ChoosePage(0);
                             ChoosePage(3);
                         }},
                        {"the carrier page chosen", [this] { ChoosePage(2); }}});
}

INSTANTIATE_TEST_SUITE_P(Screens, TtxGoodsPageScreens, ::testing::ValuesIn(support::kScreenSizes),
                         support::ScreenName);

}  // namespace
