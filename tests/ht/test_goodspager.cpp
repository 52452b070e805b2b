// The paging bar of the HT goods page: the list read a page at a time through the client's paged read.

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>
#include <string>
#include <vector>

#include "tests/ht/ht_goods_fixture.h"

namespace {

using httest::HtGoods;

// Fills the goods table with 250 rows by a recursive query, moves the page through the fixture and
// compares two things: the paged-read command the client sent, and what the list and the page
// label then show. PageCommands() grows with the reads, so its size proves that a read did or did
// not happen and its last entry is the newest read. Both tests rest on the order skuCode desc,
// which puts the highest code on page 1.
class HtGoodsPager : public HtGoods {};

TEST_F(HtGoodsPager, TheListIsReadPageByPageThroughTheClient) {
    // %03d pads the number, so the codes run from 69001 to 69250 and sort as text just as they do
    // as numbers.
    h.Exec(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 250) "
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, englishName, barCode) "
        "select '85000310', printf('69%03d', i), '茶' || i, 'tea', printf('69%03d', i) from n");
    Open();
    EXPECT_TRUE(PageCommands().empty()) << "the list is read when its page is chosen";
    ChoosePage(2);
    EXPECT_EQ(PageCommands(),
              std::vector<std::string>{"Fun(GetPageData,G_Wms_HT_GoodsInfo,skuCode,skuCode[_DH_]name[_DH_]"
                                       "englishName[_DH_]barCode,100,1,,,skuCode desc)"});
    EXPECT_EQ(Status(), "总记录：250条");
    const std::vector<std::string> captions = Captions();
    ASSERT_EQ(captions.size(), 100u);
    EXPECT_EQ(captions.front(), "69250");
    // 100 rows counted down from 69250 end at 69151.
    EXPECT_EQ(captions.back(), "69151");
    EXPECT_EQ(support::TreeRows(List("lvGoods"))[0],
              (std::vector<std::string>{"69250", "茶250", "tea", "69250"}));
    EXPECT_FALSE(Find<QWidget>("SpeedButton20")->isVisible()) << "the paging bar stays hidden";
    // 250 rows at 100 a page round up to 3 pages.
    EXPECT_EQ(forms::FromQString(Find<QLabel>("Label5")->text()), "总3页，当前第1页");

    // Every return to the page reads page 1 again.
    ChoosePage(0);
    // Choosing page 0 sends nothing, so the second command comes from this return.
    ChoosePage(2);
    EXPECT_EQ(PageCommands().size(), 2u);
    EXPECT_EQ(h.Db().OpenHandles(), 0);
}

TEST_F(HtGoodsPager, TheHiddenPagingButtonsReadTheirPageWithoutCountingAgain) {
    h.Exec(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 250) "
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode) "
        "select '85000310', printf('69%03d', i), '茶' || i, printf('69%03d', i) from n");
    OpenGoods();
    const std::string command =
        "Fun(GetPageData,G_Wms_HT_GoodsInfo,skuCode,skuCode[_DH_]name[_DH_]englishName[_DH_]barCode,";
    // The order of the steps matters: each button starts from the page the step before left, so
    // the pages go 2, 3, 2, 1. Page 3 holds the 50 rows left after 200; the last step asks for 300
    // at once and gets all 250.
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
    const size_t counts = Mark();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.button);
        Click(step.button);
        EXPECT_EQ(PageCommands().back(), command + step.sent);
        const std::vector<std::string> captions = Captions();
        EXPECT_EQ(captions.size(), step.rows);
        // front() on an empty vector is undefined, so an empty list compares as an empty text and
        // fails cleanly.
        EXPECT_EQ(captions.empty() ? "" : captions.front(), step.first);
        EXPECT_EQ(forms::FromQString(Find<QLabel>("Label5")->text()), step.label);
    }
    EXPECT_EQ(Mark(), counts) << "paging counts nothing again";
    // Past the last page the button stops without a read.
    Click("SpeedButton21");
    // Taken after the jump to the last page, so that read is not held against the next click.
    const size_t reads = PageCommands().size();
    Click("SpeedButton20");
    EXPECT_EQ(PageCommands().size(), reads);
}

}  // namespace
