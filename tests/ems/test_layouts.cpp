// The EMS result-dialog layouts: captions by bill kind, the controls they build, and the stock-out pages.

#include <gtest/gtest.h>

#include "core/stockindetail.h"
#include "core/stockoutdetail.h"
#include "core/waybillnodetail.h"
#include "ems/layouts.h"
#include "tests/core/result_dialog_check.h"

namespace {

using core::TLine;
using core::TResultLayout;
using resultcheck::ResultDialogs;
using resultcheck::Seen;
using resultcheck::SeenList;

// Checks the layouts that the EMS plug-in hands to the shared result dialogs. Captions and
// controls are compared straight from the layout, while the stock-out pages are checked by running
// the dialog with sample content. The fixture records what each dialog showed in seen_, in the
// order of the calls, and the tests read their expectations from there. The last test builds the
// form itself, because it has to show the same form twice.
class EmsLayoutsDialogs : public ResultDialogs {};

TEST(EmsLayouts, CaptionsByBillKind) {
    resultcheck::ExpectCaptions(ems::StockInLayout(), core::StockInCause,
                                {{"退货入库", "退货入库查询"}, {"调拨入库", "调拨入库查询"}});
    // A caption is not simply the kind with 查询 added: 销售出库 gives 销售出库查询, but 其它 gives 其它出库查询.
    resultcheck::ExpectCaptions(ems::StockOutLayout(), core::StockOutCause,
                                {{"销售出库", "销售出库查询"}, {"其它", "其它出库查询"}});
}

TEST(EmsLayouts, BuildTheirControls) {
    // The list holds addresses because an initializer list cannot hold references.
    for (const auto* layout : {&ems::StockInLayout(), &ems::StockOutLayout(), &ems::WayBillNoLayout()})
        resultcheck::ExpectLayoutBuilds(*layout);
}

TEST_F(EmsLayoutsDialogs, EMSStockOutPages) {
    const TResultLayout& layout = ems::StockOutLayout();
    // A sales stock-out shows its parcels; the other kinds hide that page.
    core::ShowStockOutDetail(layout, {.caption = "销售出库查询",
                                      .lines = {{"SKU-1", "茶杯", "4", "0"}},
                                      .pages = {{true,
                                                 {{"T-1", "已打包", "2024-01-01 08:00:00", ""},
                                                  {"T-1", "已发货", "2024-01-01 09:00:00", "顺路"}}},
                                                {true, {{"MAIL-1", "10", "20", "30", "1.5", ""}}}}});
    core::ShowStockOutDetail(
        layout, {.caption = "采购退货查询",
                 .lines = {{"SKU-2", "茶壶", "1", "1"}},
                 .pages = {{true, {{"RT-9", "已出库", "2024-02-01 10:00:00", "备"}}}, {false, {}}}});
    // Must stop the test on a mismatch, since seen_[0] and seen_[1] are used below.
    ASSERT_EQ(seen_.size(), 2u);

    const Seen& sales = seen_[0];
    EXPECT_FALSE(sales.hasValueList);
    EXPECT_EQ(sales.pageVisible, (std::vector<bool>{true, true}));
    EXPECT_EQ(sales.lists.at("lvStatus").columns, (TLine{"出库单号", "出库单状态", "操作时间", "备注"}));
    EXPECT_EQ(sales.lists.at("lvStatus").items.size(), 2u);
    EXPECT_EQ(sales.lists.at("lvStatus").items[1], (TLine{"T-1", "已发货", "2024-01-01 09:00:00", "顺路"}));
    // Six columns for the six cells of the parcel row, whose last cell is empty.
    EXPECT_EQ(sales.lists.at("lvPackage").columns.size(), 6u);
    EXPECT_EQ(sales.lists.at("lvPackage").displayed,
              (std::vector<TLine>{{"MAIL-1", "10", "20", "30", "1.5", ""}}));
    EXPECT_EQ(sales.lists.at("ListView1").items, (std::vector<TLine>{{"SKU-1", "茶杯", "4", "0"}}));
    for (const auto& [name, list] : sales.lists) EXPECT_FALSE(list.checkBoxes) << name;

    const Seen& other = seen_[1];
    // The false in the second page's content hides that tab; the goods lines are passed apart from
    // the pages and still fill ListView1.
    EXPECT_EQ(other.pageVisible, (std::vector<bool>{true, false}));
    EXPECT_TRUE(other.lists.at("lvPackage").items.empty());
    EXPECT_EQ(other.lists.at("ListView1").items, (std::vector<TLine>{{"SKU-2", "茶壶", "1", "1"}}));
}

TEST_F(EmsLayoutsDialogs, EMSStockOutOpensOnItsFirstPageEachTimeItIsShown) {
    core::TForm_StockOutDetail form(ems::StockOutLayout());
    ASSERT_NE(form.pgcIndex, nullptr);
    // Makes sure that index 1 below really is the second page, so that selecting it leaves ts1.
    ASSERT_EQ(form.ts2, form.pgcIndex->widget(1));
    // The second round covers showing a form that has been shown before. Selecting page 1 ahead of
    // each show() means the check fails unless showing resets the page.
    for (int round = 0; round < 2; ++round) {
        form.pgcIndex->setCurrentIndex(1);
        form.show();
        EXPECT_EQ(form.pgcIndex->currentWidget(), form.ts1) << round;
        // Needed for the next round, as show() on a visible widget would not show it again.
        form.hide();
    }
}

// Every layout builds the controls it describes: the fixed 80-pixel key column without title row, the value
// list height, the columns with their widths, check boxes only where the layout has them.

}  // namespace
