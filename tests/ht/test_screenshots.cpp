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
#include <memory>

#include "tests/ht/ht_settings_fixture.h"
#include "tests/support/screenshot.h"

namespace {

using support::SaveScreenshot;

TEST(HtScreenshots, SettingsWindowGoodsDialogAndStockList) {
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
        " ('85000310', '690173', '西湖龙井', 'Longjing', '690173'),"
        " ('85000310', '690180', '安吉白茶', 'Baicha', '690180')");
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

    // The goods dialog after a look-up, and the stock list of the first goods, each as it goes modal.
    h.App().onModal = [](forms::TForm& dialog) {
        dialog.show();
        auto* barcode = dialog.findChild<QLineEdit*>("edtBarcode");
        barcode->setText("690173");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(barcode, &enter);
        SaveScreenshot(dialog, "ht-goods-dialog.png", QSize(568, 287));
        dialog.hide();
        return forms::mrCancel;
    };
    window->findChild<QPushButton*>("btnAddGoods")->click();

    auto* goods = window->findChild<QTreeWidget*>("lvGoods");
    goods->setCurrentItem(goods->topLevelItem(0));
    service.PushBody(fake::HtInventoryReply({{"690180", "120", "3"}}));
    h.App().onModal = [](forms::TForm& dialog) {
        dialog.show();
        SaveScreenshot(dialog, "ht-stock-dialog.png", QSize(480, 247));
        dialog.hide();
        return forms::mrClose;
    };
    window->findChild<QAction*>("mGetStock")->trigger();
    EXPECT_EQ(h.App().modalRuns, 2);
    window.reset();
}

}  // namespace
