// Renders each page of the HT settings window, its goods dialog and the stock list, filled with sample data,
// to PNGs in <build>/screenshots/ for a reviewer.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

#include "core/stockindetail.h"
#include "core/stockoutdetail.h"
#include "ht/layouts.h"
#include "tests/ht/ht_settings_fixture.h"
#include "tests/support/screenshot.h"

namespace {

using support::SaveScreenshot;

// Opens the plug-in's settings window against a fake service and seeded rows, then captures its
// three pages and the three dialogs reached from it. Dialogs run through h.App().onModal: a
// handler set just before the click or trigger shows, captures and hides the dialog, and its
// return value stands for the user's answer, so nothing waits for input. The second test builds
// the two result dialogs directly from their layouts, without plug-in, service or database.
TEST(HtScreenshots, SettingsWindowGoodsDialogAndStockList) {
    // The texts are Chinese. With no font for them the images would show placeholder boxes instead
    // of characters, so the test stops before drawing.
    ASSERT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty());
    fake::HtService service(httest::kPartnerKey);
    support::PluginHost h("WmsLinkHT");
    httest::SetService(h, service.Url());
    httest::SeedGoodsView(h);
    h.Exec(
        "insert into G_Cfg_WareHouseList(WarehouseID, WarehouseName, bBlockUp, WarehouseType) values"
        " (3, '厦门仓', 0, 1), (4, '泉州仓', 0, 1);"
        "insert into G_Cfg_DodUve(DLLName, WarehouseList, bEnable) values('WmsLinkHT.dll', '3', 1);"
        "insert into G_Cfg_LogisticList(LogisticID, name) values(5, '顺丰速运'), (6, '圆通速递');"
        "insert into G_Wms_HT_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(5, 'SFEXPRESS');"
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, englishName, barCode) values"
        " ('85000310', '2010000001734', '西湖龙井茶 明前特级 250克礼盒装', 'Longjing', '6901234567892'),"
        " ('85000310', '2010000001802', '安吉白茶', 'Baicha', '6901234567809')");
    // Comes after the service address and the rows, so that whatever the plug-in reads from here
    // on finds them.
    h.Init();

    std::unique_ptr<forms::TForm> window(h->ShowSettings());
    window->show();
    auto* pages = window->findChild<QTabWidget*>("pgcMain");
    ASSERT_NE(pages, nullptr);
    const char* files[] = {"ht-settings-base.png", "ht-settings-carriers.png", "ht-settings-goods.png"};
    for (int page = 0; page < 3; ++page) {
        pages->setCurrentIndex(page);
        SaveScreenshot(*window, files[page], QSize(644, 449));
    }

    // The carrier dialog as it goes modal.
    pages->setCurrentIndex(1);
    auto* carriers = window->findChild<QTreeWidget*>("lvLogistic");
    // The carrier has to be the current row before the click, as the dialog is opened for the
    // selected one.
    carriers->setCurrentItem(carriers->topLevelItem(0));
    h.App().onModal = [](forms::TForm& dialog) {
        dialog.show();
        SaveScreenshot(dialog, "ht-logisticconfig.png", dialog.size());
        dialog.hide();
        return forms::mrCancel;
    };
    window->findChild<QPushButton*>("SpeedButton2")->click();

    // The goods dialog after a look-up, and the stock list of the first goods, each as it goes modal.
    h.App().onModal = [](forms::TForm& dialog) {
        dialog.show();
        auto* barcode = dialog.findChild<QLineEdit*>("edtBarcode");
        barcode->setText("690173");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        // sendEvent delivers the key press synchronously, so the field has handled Return before
        // the image is taken.
        QApplication::sendEvent(barcode, &enter);
        SaveScreenshot(dialog, "ht-goods-dialog.png", QSize(568, 287));
        dialog.hide();
        return forms::mrCancel;
    };
    window->findChild<QPushButton*>("btnAddGoods")->click();

    auto* goods = window->findChild<QTreeWidget*>("lvGoods");
    goods->setCurrentItem(goods->topLevelItem(0));
    // The reply is queued before the action is triggered, because the stock request is answered
    // during the trigger.
    service.PushBody(fake::HtInventoryReply({{"6901234567809", "120", "3"}}));
    h.App().onModal = [](forms::TForm& dialog) {
        dialog.show();
        SaveScreenshot(dialog, "ht-stock-dialog.png", QSize(480, 247));
        dialog.hide();
        return forms::mrClose;
    };
    window->findChild<QAction*>("mGetStock")->trigger();
    // Carrier, goods and stock dialog make 1 + 1 + 1 = 3 runs. A click that opened nothing would
    // otherwise just leave its PNG unwritten without failing the test.
    EXPECT_EQ(h.App().modalRuns, 3);
    window.reset();
}

// The two result dialogs, filled as the state queries fill them.
TEST(HtScreenshots, ResultDialogs) {
    ASSERT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty());
    // Both dialogs share these lines; the four texts of a line are positional: code, name and two
    // quantities.
    const std::vector<core::TLine> lines = {{"6901234567892", "西湖龙井茶 明前特级 250克礼盒装", "120", "3"},
                                            {"6901234567809", "安吉白茶", "60", "0"}};
    core::TForm_StockInDetail in(ht::StockInLayout());
    in.Fill({.caption = "采购入库查询",
             .values = {"RK20240101-0001", "已收货", "2024-01-02 15:30:12 入库完成"},
             .lines = lines});
    in.show();
    SaveScreenshot(in, "ht-stockin-detail.png", QSize(701, 397));
    core::TForm_StockOutDetail out(ht::StockOutLayout());
    out.Fill({.caption = "销售出库查询",
              .values = {"CK20240202-0007", "已发货", "2024-02-03 09:12:45 已出库"},
              .lines = lines});
    // Shown before its width is read for the image: a width of 650 would give 701, one of 760
    // would stay 760.
    out.show();
    // Wider for the columns of its lines.
    SaveScreenshot(out, "ht-stockout-detail.png", QSize(std::max(701, out.width()), 397));
}

}  // namespace
