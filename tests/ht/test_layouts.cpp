// The HT result-dialog layouts: captions by bill kind and the controls they build.

#include <gtest/gtest.h>

#include "ht/layouts.h"
#include "tests/core/result_dialog_check.h"

namespace {

using core::TLine;
using resultcheck::ResultDialogs;
using resultcheck::Seen;
using resultcheck::SeenList;

// Hands the stock-in and stock-out layouts to the shared result-dialog checks, first for the
// captions of the listed bill kinds, then for building the controls; 采购入库冲销 and 调拨出库 get the
// general 其它 captions.
TEST(HtLayouts, CaptionsByBillKind) {
    resultcheck::ExpectCaptions(ht::StockInLayout(), core::StockInCause,
                                {{"采购入库", "采购入库查询"},
                                 {"退货入库", "退货入库查询"},
                                 {"调拨入库", "调拨入库查询"},
                                 {"采购入库冲销", "其它入库查询"}});
    resultcheck::ExpectCaptions(
        ht::StockOutLayout(), core::StockOutCause,
        {{"采购退货", "采购退货查询"}, {"销售出库", "销售出库查询"}, {"调拨出库", "其它出库查询"}});
}

// The loop takes addresses, so both functions must return references to layouts that outlive the
// list.
TEST(HtLayouts, BuildTheirControls) {
    for (const auto* layout : {&ht::StockInLayout(), &ht::StockOutLayout()})
        resultcheck::ExpectLayoutBuilds(*layout);
}

}  // namespace
