// The result dialogs as the query operations show them: read back through the recording application object.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPointer>
#include <stdexcept>

#include "core/stockindetail.h"
#include "core/stockoutdetail.h"
#include "core/waybillnodetail.h"
#include "ems/layouts.h"
#include "ht/layouts.h"
#include "platform/data/data.h"
#include "platform/text/text.h"
#include "sf/layouts.h"
#include "ttx/layouts.h"

namespace {

using core::TLine;
using core::TResultContent;
using core::TResultLayout;

// What a list shows: its items as the rows hold them, and as the tree widget displays them.
struct SeenList {
    std::vector<std::string> columns;
    std::vector<TLine> items;      // caption, then sub-items
    // Cut or filled to the number of columns, so a sub-item too many shows up in items but not
    // here.
    std::vector<TLine> displayed;  // the cells of each row, one per column
    bool checkBoxes = false;
};

// The dialog as the operation left it when it went modal.
struct Seen {
    std::string caption;
    // Tells a dialog without a value list from one whose list has no rows; values is empty in both
    // cases.
    bool hasValueList = false;
    std::vector<std::pair<std::string, std::string>> values;
    // Names must differ within a dialog, since a second list of the same name would replace the
    // first.
    std::map<std::string, SeenList> lists;  // by object name
    // In page order, and empty when the dialog has no pages.
    std::vector<bool> pageVisible;
};

// Reads the list twice, once through its own items and once through the cells of the tree widget,
// so a test can compare what is stored with what is displayed. The result is made of plain strings
// and stays valid after the dialog is freed.
SeenList ReadList(const forms::TListView& list) {
    SeenList seen;
    seen.checkBoxes = list.CheckBoxes();
    for (int c = 0; c < list.ColumnCount(); ++c) seen.columns.push_back(list.ColumnCaption(c));
    for (int i = 0; i < list.Count(); ++i) {
        // The caption belongs to the first column and the sub-items to those after it, so position
        // n in the line matches column n.
        TLine line{list.Item(i).Caption};
        for (const auto& sub : list.Item(i).SubItems) line.push_back(sub);
        seen.items.push_back(line);
    }
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        TLine cells;
        // Runs over the columns and not the sub-items, so a row has one entry per column, with an
        // empty string where the item has no text.
        for (int c = 0; c < list.columnCount(); ++c)
            cells.push_back(forms::FromQString(list.topLevelItem(i)->text(c)));
        seen.displayed.push_back(cells);
    }
    return seen;
}

// Copies the dialog into plain values by looking up its controls under their object names. A
// control the layout did not build is simply not found, and its fields keep their defaults.
Seen Read(forms::TForm& form) {
    Seen seen;
    seen.caption = form.Caption();
    if (auto* values = form.findChild<forms::TValueListEditor*>("ValueListEditor1")) {
        seen.hasValueList = true;
        for (int i = 0; i < values->RowCount(); ++i)
            seen.values.emplace_back(values->Key(i), values->Value(i));
    }
    // findChildren searches the whole tree of children, so lists on a page are found as well as
    // the main list.
    for (auto* list : form.findChildren<forms::TListView*>())
        seen.lists[list->objectName().toStdString()] = ReadList(*list);
    // Asks for the visibility of the tab itself, which does not depend on the page being the
    // current one.
    if (auto* pages = form.findChild<QTabWidget*>("pgcIndex"))
        for (int i = 0; i < pages->count(); ++i) seen.pageVisible.push_back(pages->isTabVisible(i));
    return seen;
}

// Replaces the application with a recording one, whose modal run calls onModal instead of waiting
// for a user. The handler copies the dialog and closes it at once, so a Show call in a test
// returns by itself and leaves its picture in seen_.
class ResultDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept so that TearDown can restore the application that was current before the test.
        previous_ = forms::CurrentApplication();
        forms::SetApplication(&app_);
        app_.onModal = [this](forms::TForm& form) {
            // The dialog has to be read here, while it is modal; it is freed by the time the Show
            // call returns.
            seen_.push_back(Read(form));
            // A QPointer turns null when its object is destroyed, which lets a test check that the
            // dialog was freed.
            shown_ = &form;
            return forms::mrClose;
        };
    }
    void TearDown() override { forms::SetApplication(previous_); }

    // Returns the picture of the single dialog a test has shown. EXPECT_EQ records a failure but
    // goes on, so the empty case throws instead of calling back() on an empty vector. The
    // reference points into seen_ and does not survive another dialog being added or a clear().
    const Seen& Only() {
        EXPECT_EQ(app_.modalRuns, 1);
        if (seen_.empty()) throw std::logic_error("no dialog was shown");
        return seen_.back();
    }

    forms::TRecordingApplication app_{"/tmp/client"};
    forms::TApplication* previous_ = nullptr;
    std::vector<Seen> seen_;
    QPointer<QObject> shown_;
};

TEST_F(ResultDialogs, CaptionsByBillKind) {
    struct Case {
        // A reference is enough because the layout functions return objects that outlive the call;
        // another test here takes their addresses.
        const TResultLayout& layout;
        std::string theCause;
        std::string caption;
    };
    // The same bill kind can lead to different captions: a transfer receipt (调拨入库) has its own in
    // the ht and ttx layouts but falls under the other caption in sf. Kinds are compared exactly,
    // so one trailing blank is enough to miss. The tracking layouts have one caption and are asked
    // with an empty kind.
    const Case cases[] = {
        {sf::StockInLayout(), "采购入库", "采购入库查询"},
        {sf::StockInLayout(), "退货入库", "退货入库查询"},
        {sf::StockInLayout(), "调拨入库", "其它入库查询"},
        {sf::StockInLayout(), "库存盘点", "其它入库查询"},
        {sf::StockInLayout(), "采购入库 ", "其它入库查询"},
        {sf::StockOutLayout(), "采购退货", "采购退货查询"},
        {sf::StockOutLayout(), "销售出库", "销售出库查询"},
        {sf::StockOutLayout(), "调拨出库", "其它出库查询"},
        {sf::WayBillNoLayout(), "", "订单状态跟踪"},
        {ht::StockInLayout(), "调拨入库", "调拨入库查询"},
        {ht::StockInLayout(), "采购入库冲销", "其它入库查询"},
        {ht::StockOutLayout(), "销售出库", "销售出库查询"},
        {ems::StockInLayout(), "退货入库", "退货入库查询"},
        {ems::StockOutLayout(), "其它", "其它出库查询"},
        {ems::WayBillNoLayout(), "", "订单状态跟踪"},
        {ttx::StockInLayout(), "调拨入库", "调拨入库查询"},
        {ttx::StockOutLayout(), "采购退货", "采购退货出库查询"},
        {ttx::StockOutLayout(), "调拨出库", "调拨出库查询"},
        {ttx::StockOutLayout(), "销售出库", "销售出库查询"},
        {ttx::StockOutLayout(), "", "其它出库查询"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(text::ToUtf8(c.layout.caption + " / " + c.theCause));
        // The fixture lives for the whole table, so the earlier picture is dropped to keep index 0
        // for this case.
        seen_.clear();
        // The stock-in dialog serves for the stock-out and tracking layouts too, as only the
        // caption is compared here.
        core::ShowStockInDetail(c.layout, {.caption = c.layout.CaptionFor(c.theCause)});
        ASSERT_EQ(seen_.size(), 1u);
        EXPECT_EQ(seen_[0].caption, c.caption);
    }
}

// The SF records go into the columns in the dialog's order, not the record's.
TEST_F(ResultDialogs, SFDialogsShowValueRowsByIndexAndLinesInResultOrder) {
    // The record has the expected quantity before the actual one and the dialog the other way
    // round: "10", "8" must appear as "8", "10". SKU-2 comes first on purpose, to show that lines
    // are not sorted.
    std::vector<core::TStockInDetails> in = {{"SKU-2", "红茶", "10", "8"}, {"SKU-1", "绿茶", "5", "0"}};
    core::ShowStockInDetail(
        sf::StockInLayout(),
        {.caption = "采购入库查询", .values = {"WMS001", "PO-7", "已收货"}, .lines = sf::StockInLines(in)});
    // The same exchange applies to stock-out lines, so "3", "2" is shown as "2", "3".
    std::vector<core::TStockOutDetails> out = {{"SKU-9", "乌龙", "3", "2"}};
    core::ShowStockOutDetail(
        sf::StockOutLayout(),
        {.caption = "采购退货查询", .values = {"WMS002", "RT-1", "已出库"}, .lines = sf::StockOutLines(out)});
    // Tracking steps keep the order of their fields, unlike the two records above.
    std::vector<core::TOrderWaybillNoDetails> steps = {{"2024-01-02 10:00:00", "深圳", "30", "已揽收"},
                                                       {"2024-01-03 09:00:00", "广州", "80", "已签收"}};
    core::ShowWayBillNoDetail(
        sf::WayBillNoLayout(),
        {.caption = "订单状态跟踪", .values = {"T-100", "SF123"}, .lines = sf::WaybillLines(steps)});
    ASSERT_EQ(seen_.size(), 3u);

    using Rows = std::vector<std::pair<std::string, std::string>>;
    // Values are matched to keys by position alone, so the order in .values has to follow the keys
    // of the layout.
    EXPECT_EQ(seen_[0].values,
              (Rows{{"WMS入库单号", "WMS001"}, {"Zembrin入库单号", "PO-7"}, {"入库单状态", "已收货"}}));
    const SeenList& inList = seen_[0].lists.at("ListView1");
    EXPECT_EQ(inList.columns, (TLine{"商品编码", "商品名称", "实际验收数量", "预期数量"}));
    EXPECT_EQ(inList.items, (std::vector<TLine>{{"SKU-2", "红茶", "8", "10"}, {"SKU-1", "绿茶", "0", "5"}}));
    // There are as many fields as columns, so nothing is cut off and both views agree.
    EXPECT_EQ(inList.displayed, inList.items);
    EXPECT_TRUE(inList.checkBoxes);

    EXPECT_EQ(seen_[1].values,
              (Rows{{"WMS出库单号", "WMS002"}, {"Zembrin出库单号", "RT-1"}, {"出库单状态", "已出库"}}));
    const SeenList& outList = seen_[1].lists.at("ListView1");
    EXPECT_EQ(outList.columns, (TLine{"商品编码", "商品名称", "实际发运数量", "预期数量"}));
    EXPECT_EQ(outList.items, (std::vector<TLine>{{"SKU-9", "乌龙", "2", "3"}}));
    EXPECT_EQ(outList.displayed, outList.items);

    // The third row of the track dialog has no key and is never written.
    EXPECT_EQ(seen_[2].values, (Rows{{"Zembrin订单号", "T-100"}, {"WMS运单号", "SF123"}, {"", ""}}));
    EXPECT_EQ(seen_[2].lists.at("ListView1").items,
              (std::vector<TLine>{{"2024-01-02 10:00:00", "深圳", "30", "已揽收"},
                                  {"2024-01-03 09:00:00", "广州", "80", "已签收"}}));
}

TEST_F(ResultDialogs, EmptyResultShowsHeadersAndAnEmptyList) {
    // Row 2 gets its value although the two before it are empty: an empty value still takes up its
    // row.
    core::ShowStockInDetail(sf::StockInLayout(), {.caption = "其它入库查询", .values = {"", "", "已取消"}});
    const Seen& seen = Only();
    EXPECT_EQ(seen.values.size(), 3u);
    EXPECT_EQ(seen.values[2].second, "已取消");
    const SeenList& list = seen.lists.at("ListView1");
    // The headers come from the layout and are there without any line.
    EXPECT_EQ(list.columns.size(), 4u);
    EXPECT_TRUE(list.items.empty());
    EXPECT_TRUE(list.displayed.empty());
}

// The other plug-ins fill from their own rows; rows the operation does not write stay empty, an empty entry
// adds no item, and sub-items past the last column are kept but not displayed.
TEST_F(ResultDialogs, GenericLinesKeepOrderAndSkipEmptyEntries) {
    // Three values go to seven rows and three entries to the list. The empty middle entry is
    // dropped without leaving a gap, so I-2 becomes the second item.
    core::ShowStockOutDetail(
        ttx::StockOutLayout(),
        {.caption = "销售出库查询",
         .values = {"OWNER", "WH1", "SO-1"},
         .lines = {{"I-1", "货品一", "2", "可用"}, {}, {"I-2", "货品二", "1", "不可用", "extra"}}});
    const Seen& seen = Only();
    ASSERT_EQ(seen.values.size(), 7u);
    EXPECT_EQ(seen.values[2], (std::pair<std::string, std::string>{"出库单号", "SO-1"}));
    // Rows 3 to 6 got no value but still exist with their keys; too few values is not an error.
    for (size_t row = 3; row < 7; ++row) EXPECT_EQ(seen.values[row].second, "") << row;
    const SeenList& list = seen.lists.at("ListView1");
    EXPECT_FALSE(list.checkBoxes);
    EXPECT_EQ(list.items, (std::vector<TLine>{{"I-1", "货品一", "2", "可用"},
                                              {"I-2", "货品二", "1", "不可用", "extra"}}));
    // The fifth field "extra" has no column among the four, so it is missing here while items
    // above still has it.
    EXPECT_EQ(list.displayed,
              (std::vector<TLine>{{"I-1", "货品一", "2", "可用"}, {"I-2", "货品二", "1", "不可用"}}));
}

TEST_F(ResultDialogs, EMSStockOutPages) {
    // Entries in .pages are matched to the layout's pages by position: a flag for whether the page
    // is visible, then the lines of its list. Here the first fills lvStatus and the second
    // lvPackage.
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
    ASSERT_EQ(seen_.size(), 2u);

    // No further dialog is shown, so references into seen_ stay valid from here on.
    const Seen& sales = seen_[0];
    EXPECT_FALSE(sales.hasValueList);
    EXPECT_EQ(sales.pageVisible, (std::vector<bool>{true, true}));
    EXPECT_EQ(sales.lists.at("lvStatus").columns, (TLine{"出库单号", "出库单状态", "操作时间", "备注"}));
    EXPECT_EQ(sales.lists.at("lvStatus").items.size(), 2u);
    EXPECT_EQ(sales.lists.at("lvStatus").items[1], (TLine{"T-1", "已发货", "2024-01-01 09:00:00", "顺路"}));
    EXPECT_EQ(sales.lists.at("lvPackage").columns.size(), 6u);
    // The empty sixth field is kept as an empty cell, so the row still has one cell per column.
    EXPECT_EQ(sales.lists.at("lvPackage").displayed,
              (std::vector<TLine>{{"MAIL-1", "10", "20", "30", "1.5", ""}}));
    EXPECT_EQ(sales.lists.at("ListView1").items, (std::vector<TLine>{{"SKU-1", "茶杯", "4", "0"}}));
    for (const auto& [name, list] : sales.lists) EXPECT_FALSE(list.checkBoxes) << name;

    const Seen& other = seen_[1];
    EXPECT_EQ(other.pageVisible, (std::vector<bool>{true, false}));
    // Hiding a page does not remove its list. It is still found under its name, so at() does not
    // throw.
    EXPECT_TRUE(other.lists.at("lvPackage").items.empty());
    EXPECT_EQ(other.lists.at("ListView1").items, (std::vector<TLine>{{"SKU-2", "茶壶", "1", "1"}}));
}

TEST_F(ResultDialogs, EMSStockOutOpensOnItsFirstPageEachTimeItIsShown) {
    // Built directly and not through a Show function, so the test can show and hide the same form
    // twice.
    core::TForm_StockOutDetail form(ems::StockOutLayout());
    // Fatal on failure, because the lines below use the pointer.
    ASSERT_NE(form.pgcIndex, nullptr);
    ASSERT_EQ(form.ts2, form.pgcIndex->widget(1));
    // A second round is needed because a form that chose its first page while being built, or at
    // its first showing alone, would pass with one.
    for (int round = 0; round < 2; ++round) {
        // Moves away from the first page before showing, so finding ts1 current afterwards must be
        // the work of show().
        form.pgcIndex->setCurrentIndex(1);
        form.show();
        EXPECT_EQ(form.pgcIndex->currentWidget(), form.ts1) << round;
        // Qt sends a show event when a hidden widget becomes visible, so without hiding, the next
        // show() would do nothing.
        form.hide();
    }
}

// Every layout builds the controls it describes: the fixed 80-pixel key column without title row, the value
// list height, the columns with their widths, check boxes only where the layout has them.
TEST_F(ResultDialogs, EveryLayoutBuildsItsControls) {
    const TResultLayout* layouts[] = {
        &sf::StockInLayout(),  &sf::StockOutLayout(),  &sf::WayBillNoLayout(), &ht::StockInLayout(),
        &ht::StockOutLayout(), &ems::StockInLayout(),  &ems::StockOutLayout(), &ems::WayBillNoLayout(),
        &ttx::StockInLayout(), &ttx::StockOutLayout(),
    };
    for (const TResultLayout* layout : layouts) {
        SCOPED_TRACE(text::ToUtf8(layout->caption));
        // One dialog class is used for all ten layouts, since the controls depend on the layout
        // and not on the class.
        core::TForm_StockInDetail form(*layout);
        EXPECT_EQ(form.Caption(), layout->caption);
        EXPECT_EQ(form.size(), QSize(701, 397));
        EXPECT_EQ(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint), layout->minimizeButton);
        // A value list exists exactly when the layout gives it a height, and the check covers both
        // directions.
        ASSERT_EQ(form.ValueListEditor1 != nullptr, layout->valueListHeight > 0);
        if (form.ValueListEditor1) {
            auto& values = *form.ValueListEditor1;
            EXPECT_TRUE(values.isHeaderHidden());
            EXPECT_EQ(values.columnWidth(0), 80);
            // Fixed keeps the key column at its width, whether the user drags it or the window
            // changes.
            EXPECT_EQ(values.header()->sectionResizeMode(0), QHeaderView::Fixed);
            EXPECT_EQ(values.height(), layout->valueListHeight);
            // Must be fatal, as the loop below uses the row number as an index into the layout's
            // keys.
            ASSERT_EQ(values.RowCount(), static_cast<int>(layout->keys.size()));
            for (int row = 0; row < values.RowCount(); ++row) {
                EXPECT_EQ(values.Key(row), layout->keys[row]);
                EXPECT_EQ(values.Value(row), "");
            }
        }
        // Without pages there is no tab widget at all, so pgcIndex has to be checked for null
        // before use.
        EXPECT_EQ(form.pgcIndex != nullptr, !layout->pages.empty());
        // Also fatal, because both vectors are read with the same index further down.
        ASSERT_EQ(form.pageLists.size(), layout->pages.size());
        // ASSERT_EQ returns from the function it stands in, here the lambda. It protects the
        // indexing inside, but the test itself goes on with the next list.
        auto checkColumns = [](const forms::TListView& list, const std::vector<core::TColumn>& columns) {
            ASSERT_EQ(list.ColumnCount(), static_cast<int>(columns.size()));
            for (int c = 0; c < list.ColumnCount(); ++c) {
                EXPECT_EQ(list.ColumnCaption(c), columns[c].caption);
                EXPECT_EQ(list.columnWidth(c), columns[c].width) << c;
            }
        };
        for (size_t p = 0; p < layout->pages.size(); ++p) {
            EXPECT_EQ(form.pgcIndex->tabText(static_cast<int>(p)),
                      forms::ToQString(layout->pages[p].caption));
            checkColumns(*form.pageLists[p], layout->pages[p].columns);
            // The layout's checkBoxes setting is for the main list; lists on pages are expected
            // without them.
            EXPECT_FALSE(form.pageLists[p]->CheckBoxes());
        }
        checkColumns(*form.ListView1, layout->columns);
        EXPECT_EQ(form.ListView1->CheckBoxes(), layout->checkBoxes);
        // Extended selection lets the user mark several rows with Shift and Ctrl.
        EXPECT_EQ(form.ListView1->selectionMode(), QAbstractItemView::ExtendedSelection);
    }
}

TEST_F(ResultDialogs, DialogIsFreedWhenItClosesOrShowingRaises) {
    core::ShowWayBillNoDetail(ems::WayBillNoLayout(), {.caption = "订单状态跟踪"});
    // Fatal, because shown_ is also null if no dialog ever ran; the null check below means
    // something only after a run.
    ASSERT_EQ(app_.modalRuns, 1);
    EXPECT_TRUE(shown_.isNull());

    // The return type is written out because a body that only throws would be deduced as void.
    app_.onModal = [this](forms::TForm& form) -> int {
        // Noted before the throw, or a null pointer afterwards would prove nothing about this
        // second dialog.
        shown_ = &form;
        throw data::EDatabaseError("lost");
    };
    EXPECT_THROW(core::ShowStockOutDetail(ht::StockOutLayout(), {.caption = "其它出库查询"}),
                 data::EDatabaseError);
    // The count runs on over both dialogs, so 2 means that the failing one did go modal.
    EXPECT_EQ(app_.modalRuns, 2);
    EXPECT_TRUE(shown_.isNull());
}

TEST_F(ResultDialogs, DialogIsFreedWithoutShowingWhenFillingRaises) {
    QPointer<QObject> created;
    // Shows that the callback ran. Without it, a null pointer in created could also mean that no
    // form was made.
    bool filled = false;
    EXPECT_THROW(
        core::ShowResultDialog<core::TForm_StockInDetail>(ht::StockInLayout(),
                                                          [&](core::TForm_StockInDetail& form) {
                                                              created = &form;
                                                              filled = true;
                                                              // Writes one row first, so the failure comes with
                                                              // the form partly filled.
                                                              form.SetValue(0, "ASN-1");
                                                              throw data::EDatabaseError("bad field");
                                                          }),
        data::EDatabaseError);
    // A value for a row the layout lacks is a fault of the caller, raised before anything is shown.
    QPointer<QObject> second;
    // Would note a dialog if one were shown. The two calls below must fail earlier, so it is
    // expected not to run.
    app_.onModal = [&](forms::TForm& form) {
        second = &form;
        return forms::mrClose;
    };
    // The layout has fewer than three value rows, so the last value has no place to go. Too many
    // values is an error, unlike too few, which leave rows empty.
    EXPECT_THROW(core::ShowStockInDetail(ems::StockInLayout(), {.caption = "x", .values = {"1", "2", "3"}}),
                 std::out_of_range);
    // This layout has no value rows at all, so even a single value is out of range.
    EXPECT_THROW(core::ShowWayBillNoDetail(ems::WayBillNoLayout(), {.caption = "x", .values = {"1"}}),
                 std::out_of_range);
    // Covers all three failures above, as none of them may reach the modal run.
    EXPECT_EQ(app_.modalRuns, 0);
    EXPECT_TRUE(filled);
    EXPECT_TRUE(created.isNull());
    EXPECT_TRUE(second.isNull());
}

// The console client prints what a user would see: value rows, list rows under their columns, the page a
// list sits on, and nothing of a hidden page.
TEST_F(ResultDialogs, DescribeFormPrintsRowsAndVisiblePages) {
    std::vector<std::vector<std::string>> printed;
    // Takes the place of the fixture's handler, so seen_ stays empty here. The description has to
    // be made while the form still exists.
    app_.onModal = [&](forms::TForm& form) {
        printed.push_back(forms::DescribeForm(form));
        return forms::mrClose;
    };
    core::ShowStockInDetail(
        sf::StockInLayout(),
        {.caption = "采购入库查询", .values = {"W1", "P1", "未收货"}, .lines = {{"A1", "红茶", "0", "6"}}});
    // The second page is passed as not visible, so neither its caption nor its column headers may
    // be printed.
    core::ShowStockOutDetail(ems::StockOutLayout(),
                             {.caption = "其它出库查询",
                              .lines = {{"S1", "茶", "1", "0"}},
                              .pages = {{true, {{"B1", "已出库", "t", "r"}}}, {false, {}}}});
    ASSERT_EQ(printed.size(), 2u);
    // Takes the lines by value and converts its own copy. Only the expected side goes through it;
    // the printed lines are compared as DescribeForm returns them.
    auto utf8 = [](std::vector<std::string> lines) {
        for (auto& line : lines) line = text::ToUtf8(line);
        return lines;
    };
    // After the caption come the value rows as "key: value", then the headers and rows of the
    // list. The "[ ]" stands for an unticked check box and appears because this layout has check
    // boxes.
    EXPECT_EQ(printed[0], utf8({"dialog: 采购入库查询", "  WMS入库单号: W1", "  Zembrin入库单号: P1",
                                "  入库单状态: 未收货", "  商品编码 | 商品名称 | 实际验收数量 | 预期数量",
                                "  [ ] A1 | 红茶 | 0 | 6"}));
    // The visible page comes first with its caption and list, then the main list without a page
    // line. No "[ ]" is printed, as these lists have no check boxes.
    EXPECT_EQ(printed[1], utf8({"dialog: 其它出库查询", "  page: 发货单状态跟踪",
                                "  出库单号 | 出库单状态 | 操作时间 | 备注", "  B1 | 已出库 | t | r",
                                "  商品SKU编码 | 商品名称 | 良品数量 | 不良品数量", "  S1 | 茶 | 1 | 0"}));
}

}  // namespace
