// Renders each SF result dialog, filled with sample data, to a PNG in <build>/screenshots/ for a reviewer.

#include <gtest/gtest.h>

#include <QFontDatabase>

#include "core/stockindetail.h"
#include "core/stockoutdetail.h"
#include "core/waybillnodetail.h"
#include "sf/layouts.h"
#include "tests/support/screenshot.h"

namespace {

// The form is shown before its picture is taken and hidden afterwards, so the dialogs saved one
// after another are never open together. One size is passed for all three, which keeps the
// pictures comparable.
void Save(core::TResultForm& form, const char* file) {
    form.show();
    support::SaveScreenshot(form, file, QSize(701, 397));
    form.hide();
}

TEST(SfDialogScreenshots, SFDialogs) {
    // Without a font for Chinese the pictures would show boxes instead of text.
    ASSERT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty());

    core::TForm_StockInDetail in(sf::StockInLayout());
    // The layout is given at construction and the data follows in Fill. The last two columns
    // differ in the first and third line (120 and 118, 30 and 0) and agree in the second, so the
    // picture shows both situations.
    in.Fill({.caption = "采购入库查询",
             .values = {"WMS2024010001", "CG20240101-01", "已收货"},
             .lines = sf::StockInLines({{"2010000001734", "西湖龙井茶 250克", "120", "118"},
                                        {"2010000001802", "安溪铁观音 礼盒装", "60", "60"},
                                        {"2010000020104", "云南普洱熟茶饼", "30", "0"}})});
    Save(in, "sf-stockindetail.png");

    core::TForm_StockOutDetail out(sf::StockOutLayout());
    out.Fill({.caption = "销售出库查询",
              .values = {"WMS2024020002", "XS20240202-07", "已出库"},
              .lines = sf::StockOutLines({{"2010000030103", "景德镇青花瓷茶杯", "24", "24"},
                                          {"2010000030202", "紫砂壶（宜兴）", "6", "5"}})});
    Save(out, "sf-stockoutdetail.png");

    core::TForm_WayBillNoDetail track(sf::WayBillNoLayout());
    // The track has two values above its lines where the bills have three. The longer texts in its
    // last column show how the dialog copes with width.
    track.Fill({.caption = "订单状态跟踪",
                .values = {"DD20240303-15", "SF1234567890123"},
                .lines = sf::WaybillLines(
                    {{"2024-03-03 09:12:45", "广东省深圳市南山区", "50", "顺丰速运 已收取快件"},
                     {"2024-03-03 21:40:02", "深圳转运中心", "30", "快件在【深圳转运中心】已装车"},
                     {"2024-03-04 14:05:37", "上海市浦东新区", "80", "已签收，签收人：本人"}})});
    Save(track, "sf-waybillnodetail.png");
}

}  // namespace
