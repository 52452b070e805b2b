// The result dialogs as the query operations show them: read back through the recording application object.
// The providers' own layouts are tested in their suites (test_layouts.cpp).

#include <gtest/gtest.h>

#include "core/stockindetail.h"
#include "core/stockoutdetail.h"
#include "core/waybillnodetail.h"
#include "platform/data/data.h"
#include "platform/text/text.h"
#include "tests/core/result_dialog_check.h"

namespace {

using core::TLine;
using core::TResultContent;
using core::TResultLayout;
using resultcheck::ResultDialogs;
using resultcheck::Seen;
using resultcheck::SeenList;

class ResultDialog : public ResultDialogs {};

// A bill dialog: three value rows, four columns with check boxes.
const TResultLayout kBill{
    .caption = "采购入库单明细",
    .captions = {{core::TBillCause::PurchaseReceipt, "采购入库查询"},
                 {core::TBillCause::ReturnReceipt, "退货入库查询"}},
    .otherCaption = "其它入库查询",
    .valueListHeight = 73,
    .keys = {"WMS入库单号", "Zembrin入库单号", "入库单状态"},
    .columns = {{"商品编码", 100}, {"商品名称", 100}, {"实际验收数量", 250}, {"预期数量", 100}},
    .checkBoxes = true,
};

// Seven value rows and a list without check boxes.
const TResultLayout kLongBill{
    .caption = "采购退货单明细",
    .otherCaption = "其它出库查询",
    .valueListHeight = 145,
    .keys = {"货主编码", "仓库编码", "出库单号", "承运商", "物流单号", "出库时间", "出库状态"},
    .columns = {{"货品编码", 100}, {"货品名称", 250}, {"出库数量", 100}, {"货品状态", 100}},
};

// No value rows, two pages above the list, no minimize button.
const TResultLayout kPaged{
    .caption = "出库单明细",
    .otherCaption = "其它出库查询",
    .pagesHeight = 150,
    .pages = {{"ts1", "状态", "lvStatus", {{"单号", 90}, {"状态", 70}, {"时间", 120}, {"备注", 200}}},
              {"ts2", "包裹", "lvPackage", {{"运单号", 90}, {"重量", 60}}}},
    .columns = {{"编码", 90}, {"名称", 200}, {"数量", 90}, {"次品", 90}},
    .minimizeButton = false,
};

// Only a list.
const TResultLayout kTrack{
    .caption = "订单状态跟踪",
    .columns = {{"操作时间", 150}, {"操作状态", 100}, {"备注", 305}},
    .checkBoxes = true,
    .minimizeButton = false,
};

// The caption the operation picks by the bill's kind, compared exactly, is the dialog's.
TEST_F(ResultDialog, CaptionsByBillKind) {
    const std::pair<std::string, std::string> cases[] = {{"采购入库", "采购入库查询"},
                                                         {"退货入库", "退货入库查询"},
                                                         {"库存盘点", "其它入库查询"},
                                                         {"采购入库 ", "其它入库查询"},
                                                         {"", "其它入库查询"}};
    for (const auto& [theCause, caption] : cases) {
        SCOPED_TRACE(text::ToUtf8(theCause));
        seen_.clear();
        core::ShowStockInDetail(
            kBill, {.caption = kBill.CaptionFor(resultcheck::CauseOf(core::StockInCause, theCause))});
        ASSERT_EQ(seen_.size(), 1u);
        EXPECT_EQ(seen_[0].caption, caption);
    }
}

TEST_F(ResultDialog, EmptyResultShowsHeadersAndAnEmptyList) {
    core::ShowStockInDetail(kBill, {.caption = "其它入库查询", .values = {"", "", "已取消"}});
    const Seen& seen = Only();
    EXPECT_EQ(seen.values.size(), 3u);
    EXPECT_EQ(seen.values[2].second, "已取消");
    const SeenList& list = seen.lists.at("ListView1");
    EXPECT_EQ(list.columns.size(), 4u);
    EXPECT_TRUE(list.items.empty());
    EXPECT_TRUE(list.displayed.empty());
}

// The other plug-ins fill from their own rows; rows the operation does not write stay empty, an empty entry
// adds no item, and sub-items past the last column are kept but not displayed.

// Rows the operation does not write stay empty, an empty entry
// adds no item, and sub-items past the last column are kept but not displayed.
TEST_F(ResultDialog, GenericLinesKeepOrderAndSkipEmptyEntries) {
    core::ShowStockOutDetail(
        kLongBill,
        {.caption = "销售出库查询",
         .values = {"OWNER", "WH1", "SO-1"},
         .lines = {{"I-1", "货品一", "2", "可用"}, {}, {"I-2", "货品二", "1", "不可用", "extra"}}});
    const Seen& seen = Only();
    ASSERT_EQ(seen.values.size(), 7u);
    EXPECT_EQ(seen.values[2], (std::pair<std::string, std::string>{"出库单号", "SO-1"}));
    for (size_t row = 3; row < 7; ++row) EXPECT_EQ(seen.values[row].second, "") << row;
    const SeenList& list = seen.lists.at("ListView1");
    EXPECT_FALSE(list.checkBoxes);
    EXPECT_EQ(list.items, (std::vector<TLine>{{"I-1", "货品一", "2", "可用"},
                                              {"I-2", "货品二", "1", "不可用", "extra"}}));
    EXPECT_EQ(list.displayed,
              (std::vector<TLine>{{"I-1", "货品一", "2", "可用"}, {"I-2", "货品二", "1", "不可用"}}));
}

TEST_F(ResultDialog, EveryLayoutBuildsItsControls) {
    for (const TResultLayout* layout : {&kBill, &kLongBill, &kPaged, &kTrack})
        resultcheck::ExpectLayoutBuilds(*layout);
}

TEST_F(ResultDialog, DialogIsFreedWhenItClosesOrShowingRaises) {
    core::ShowWayBillNoDetail(kTrack, {.caption = "订单状态跟踪"});
    ASSERT_EQ(app_.modalRuns, 1);
    EXPECT_TRUE(shown_.isNull());

    app_.onModal = [this](forms::TForm& form) -> int {
        shown_ = &form;
        throw data::EDatabaseError("lost");
    };
    EXPECT_THROW(core::ShowStockOutDetail(kPaged, {.caption = "其它出库查询"}), data::EDatabaseError);
    EXPECT_EQ(app_.modalRuns, 2);
    EXPECT_TRUE(shown_.isNull());
}

TEST_F(ResultDialog, DialogIsFreedWithoutShowingWhenFillingRaises) {
    QPointer<QObject> created;
    bool filled = false;
    EXPECT_THROW(
        core::ShowResultDialog<core::TForm_StockInDetail>(kBill,
                                                          [&](core::TForm_StockInDetail& form) {
                                                              created = &form;
                                                              filled = true;
                                                              form.SetValue(0, "ASN-1");
                                                              throw data::EDatabaseError("bad field");
                                                          }),
        data::EDatabaseError);
    // A value for a row the layout lacks is a fault of the caller, raised before anything is shown.
    QPointer<QObject> second;
    app_.onModal = [&](forms::TForm& form) {
        second = &form;
        return forms::mrClose;
    };
    EXPECT_THROW(core::ShowStockInDetail(kBill, {.caption = "x", .values = {"1", "2", "3", "4"}}),
                 std::out_of_range);
    EXPECT_THROW(core::ShowWayBillNoDetail(kTrack, {.caption = "x", .values = {"1"}}), std::out_of_range);
    EXPECT_EQ(app_.modalRuns, 0);
    EXPECT_TRUE(filled);
    EXPECT_TRUE(created.isNull());
    EXPECT_TRUE(second.isNull());
}

// The console client prints what a user would see: value rows, list rows under their columns, the page a
// list sits on, and nothing of a hidden page.

// The console client prints what a user would see: value rows, list rows under their columns, the page a
// list sits on, and nothing of a hidden page.
TEST_F(ResultDialog, DescribeFormPrintsRowsAndVisiblePages) {
    std::vector<std::vector<std::string>> printed;
    app_.onModal = [&](forms::TForm& form) {
        printed.push_back(forms::DescribeForm(form));
        return forms::mrClose;
    };
    core::ShowStockInDetail(
        kBill,
        {.caption = "采购入库查询", .values = {"W1", "P1", "未收货"}, .lines = {{"A1", "红茶", "0", "6"}}});
    core::ShowStockOutDetail(kPaged, {.caption = "其它出库查询",
                                      .lines = {{"S1", "茶", "1", "0"}},
                                      .pages = {{true, {{"B1", "已出库", "t", "r"}}}, {false, {}}}});
    ASSERT_EQ(printed.size(), 2u);
    auto utf8 = [](std::vector<std::string> lines) {
        for (auto& line : lines) line = text::ToUtf8(line);
        return lines;
    };
    EXPECT_EQ(printed[0], utf8({"dialog: 采购入库查询", "  WMS入库单号: W1", "  Zembrin入库单号: P1",
                                "  入库单状态: 未收货", "  商品编码 | 商品名称 | 实际验收数量 | 预期数量",
                                "  [ ] A1 | 红茶 | 0 | 6"}));
    EXPECT_EQ(printed[1],
              utf8({"dialog: 其它出库查询", "  page: 状态", "  单号 | 状态 | 时间 | 备注",
                    "  B1 | 已出库 | t | r", "  编码 | 名称 | 数量 | 次品", "  S1 | 茶 | 1 | 0"}));
}

}  // namespace
