// The SF result-dialog layouts: captions by bill kind, the controls they build, and the SF records in them.

#include <gtest/gtest.h>

#include "core/stockindetail.h"
#include "core/stockoutdetail.h"
#include "core/waybillnodetail.h"
#include "sf/layouts.h"
#include "tests/core/result_dialog_check.h"

namespace {

using core::TLine;
using resultcheck::ResultDialogs;
using resultcheck::Seen;
using resultcheck::SeenList;

// Gives the dialog tests a suite of their own. The base class supplies seen_, which holds one
// entry for each dialog shown, in the order of the calls.
class SfLayoutsDialogs : public ResultDialogs {};

// The last stock-in case differs from the first only by a trailing blank and still gets the
// caption of other receipts, so a cause has to match exactly, without trimming.
TEST(SfLayouts, CaptionsByBillKind) {
    // SF knows no transfer receipt: it counts as another receipt.
    resultcheck::ExpectCaptions(sf::StockInLayout(), core::StockInCause,
                                {{"采购入库", "采购入库查询"},
                                 {"退货入库", "退货入库查询"},
                                 {"调拨入库", "其它入库查询"},
                                 {"库存盘点", "其它入库查询"},
                                 {"采购入库 ", "其它入库查询"}});
    resultcheck::ExpectCaptions(
        sf::StockOutLayout(), core::StockOutCause,
        {{"采购退货", "采购退货查询"}, {"销售出库", "销售出库查询"}, {"调拨出库", "其它出库查询"}});
}

// Taking the address of each result works only because the three functions return references. A
// layout returned by value would not compile here.
TEST(SfLayouts, BuildTheirControls) {
    for (const auto* layout : {&sf::StockInLayout(), &sf::StockOutLayout(), &sf::WayBillNoLayout()})
        resultcheck::ExpectLayoutBuilds(*layout);
}

// The SF records go into the columns in the dialog's order, not the record's.
TEST_F(SfLayoutsDialogs, SfDialogsShowValueRowsByIndexAndLinesInResultOrder) {
    // A record holds code, name, expected and actual quantity, in that order. SKU-2 stands before
    // SKU-1, so a list that sorted its rows would fail below.
    std::vector<sf::TStockInDetails> in = {{"SKU-2", "红茶", "10", "8"}, {"SKU-1", "绿茶", "5", "0"}};
    core::ShowStockInDetail(
        sf::StockInLayout(),
        {.caption = "采购入库查询", .values = {"WMS001", "PO-7", "已收货"}, .lines = sf::StockInLines(in)});
    std::vector<sf::TStockOutDetails> out = {{"SKU-9", "乌龙", "3", "2"}};
    core::ShowStockOutDetail(
        sf::StockOutLayout(),
        {.caption = "采购退货查询", .values = {"WMS002", "RT-1", "已出库"}, .lines = sf::StockOutLines(out)});
    std::vector<sf::TOrderWaybillNoDetails> steps = {{"2024-01-02 10:00:00", "深圳", "30", "已揽收"},
                                                     {"2024-01-03 09:00:00", "广州", "80", "已签收"}};
    core::ShowWayBillNoDetail(
        sf::WayBillNoLayout(),
        {.caption = "订单状态跟踪", .values = {"T-100", "SF123"}, .lines = sf::WaybillLines(steps)});
    // The checks below index seen_ up to 2, so the test must stop here if a dialog is missing.
    ASSERT_EQ(seen_.size(), 3u);

    using Rows = std::vector<std::pair<std::string, std::string>>;
    // Values have no keys of their own: the first value goes beside the first label, the second
    // beside the second, and so on.
    EXPECT_EQ(seen_[0].values,
              (Rows{{"WMS入库单号", "WMS001"}, {"Zembrin入库单号", "PO-7"}, {"入库单状态", "已收货"}}));
    const SeenList& inList = seen_[0].lists.at("ListView1");
    EXPECT_EQ(inList.columns, (TLine{"商品编码", "商品名称", "实际验收数量", "预期数量"}));
    // The two quantities change places: the record's "10", "8" becomes "8", "10", since the actual
    // quantity has the earlier column. An actual quantity of "0" is shown as such, not left blank.
    EXPECT_EQ(inList.items, (std::vector<TLine>{{"SKU-2", "红茶", "8", "10"}, {"SKU-1", "绿茶", "0", "5"}}));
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
    // Unlike the stock records, a track step already has its fields in column order, so the rows
    // equal the input.
    EXPECT_EQ(seen_[2].lists.at("ListView1").items,
              (std::vector<TLine>{{"2024-01-02 10:00:00", "深圳", "30", "已揽收"},
                                  {"2024-01-03 09:00:00", "广州", "80", "已签收"}}));
}

}  // namespace
