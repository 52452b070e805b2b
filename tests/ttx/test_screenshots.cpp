// Renders each page of the TTX settings window, its goods dialog and the TTX result dialogs, filled with
// sample data, to PNGs in <build>/screenshots/ for a reviewer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

#include "tests/support/plugin_host.h"
#include "tests/support/screenshot.h"
#include "tests/ttx/ttx_fixture.h"

namespace {

using support::SaveScreenshot;

// The onModal handler plays the user: it runs when a dialog goes modal, shows and saves it, and
// returns the result the dialog ends with. It therefore has to be set before the click or call
// that opens the dialog.
TEST(TtxScreenshots, SettingsWindowGoodsDialogAndResultDialogs) {
    // Without a font for Chinese the pictures would still be saved, but with boxes or gaps in
    // place of the text.
    ASSERT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty());
    fake::TtxService service;
    support::PluginHost h("WmsLinkTTX");
    ttxtest::SetService(h, service.Url());
    ttxtest::Seed(h);
    // The goods view and the goods list are updated for the same GoodsID 11, so the page and the
    // dialog show matching data. The stock-in bills are marked as submitted for the status query
    // near the end.
    h.Exec(
        "insert into G_Cfg_WareHouseList(WarehouseID, WarehouseName, bBlockUp) values(3, '杭州仓', 0), (4, "
        "'宁波仓', 0);"
        "update V_WMS_EMS_TTX_GoodsBarCode set GoodsName='西湖龙井', Unit='盒', Weight=250, GoodsLen=10,"
        " GoodsWidth=8, GoodsHeight=6, Price_Detail=128 where GoodsID=11;"
        "update G_Stock_StockIN set bWmsPost=1;"
        "update G_Wms_TTX_GoodsInfo set ItemCode='2010000001734', BarCode='6901234567892',"
        " ItemName='西湖龙井茶 明前特级 250克礼盒装' where GoodsID=11");
    h.Init();

    std::unique_ptr<forms::TForm> window(h->ShowSettings());
    window->show();
    auto* pages = window->findChild<QTabWidget*>("pgcMain");
    ASSERT_NE(pages, nullptr);
    const char* files[] = {"ttx-settings-base.png", "ttx-settings-warehouses.png",
                           "ttx-settings-carriers.png", "ttx-settings-goods.png"};
    for (int page = 0; page < 4; ++page) {
        // The page index also picks the file name, so the order of files must follow the order of
        // the tabs.
        pages->setCurrentIndex(page);
        // Its size, wider where the columns of a list ask for more once the page is laid out.
        support::SettleLayouts(*window);
        // The width never falls below 644: a window 600 wide is saved at 644, one 700 wide at 700.
        // The height is fixed at 446.
        SaveScreenshot(*window, files[page], QSize(std::max(644, window->width()), 446));
    }

    // The two mapping dialogs, each as it goes modal.
    const struct {
        int page;
        const char* list;
        const char* button;
        const char* file;
    } mappings[] = {{1, "lvWareHouseList", "SpeedButton3", "ttx-warehouselistconfig.png"},
                    {2, "lvLogistic", "btnLogisAdd", "ttx-logisticconfig.png"}};
    // The page is chosen before its list is used, and row 0 made current, so that the button has a
    // mapping to work on.
    for (const auto& m : mappings) {
        pages->setCurrentIndex(m.page);
        auto* list = window->findChild<QTreeWidget*>(m.list);
        ASSERT_NE(list, nullptr) << m.list;
        list->setCurrentItem(list->topLevelItem(0));
        // The handler holds m by reference. That is sound because the click below runs it within
        // the same turn of the loop, and the next turn replaces it.
        h.App().onModal = [&m](forms::TForm& dialog) {
            dialog.show();
            SaveScreenshot(dialog, m.file, dialog.size());
            dialog.hide();
            return forms::mrCancel;
        };
        window->findChild<QPushButton*>(m.button)->click();
    }

    // The goods dialog after a look-up, and the two result dialogs, each as it goes modal.
    h.App().onModal = [](forms::TForm& dialog) {
        dialog.show();
        auto* barcode = dialog.findChild<QLineEdit*>("edtBarcode");
        barcode->setText("690111");
        // Setting the text alone does not look the goods up; a Return key is needed, as from a
        // scanner. sendEvent delivers at once and does not take ownership, so the event may live
        // on the stack and the fields are filled before the picture is taken.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(barcode, &enter);
        SaveScreenshot(dialog, "ttx-goods-dialog.png", QSize(568, 277));
        dialog.hide();
        return forms::mrCancel;
    };
    window->findChild<QPushButton*>("btnAddGoods")->click();
    // The settings window goes before the result dialogs open. From here on pages points to a
    // deleted widget and must not be used.
    window.reset();

    // The answer is filed under the query's name and the bill number, so both must match what the
    // call below asks for.
    service.SetQueryAnswer(
        "GetReceipts", "RK-001",
        ttxtest::Answer("<RECEIPT>" +
                        ttxtest::Elements({{"Company", "ZMBN01"},
                                           {"WareHouse", "HZ01"},
                                           {"ReceiptId", "RK-001"},
                                           {"ReceiptDate", "2026-03-05 10:00:00"}}) +
                        "<Items>" +
                        ttxtest::ItemXml("2010000001734", "西湖龙井茶 明前特级 250克礼盒装", "5", "1") +
                        ttxtest::ItemXml("2010000001802", "安吉白茶", "2", "0") + "</Items></RECEIPT>"));
    service.SetQueryAnswer(
        "GetShipments", "T-001",
        ttxtest::Answer("<SHIPMENT>" +
                        ttxtest::Elements({{"Company", "ZMBN01"},
                                           {"WareHouse", "HZ01"},
                                           {"ShipmentId", "T-001"},
                                           {"Carrier", "ZTO"},
                                           {"TrackingNumber", "ZT7788"},
                                           {"ShipmentDate", "2026-03-06 08:00:00"}}) +
                        "<Items>" +
                        ttxtest::ItemXml("2010000001734", "西湖龙井茶 明前特级 250克礼盒装", "2", "1") +
                        "</Items></SHIPMENT>"));
    // The file name also selects the query to run. It is captured by value, so the handler keeps
    // its own pointer.
    for (const char* file : {"ttx-stockin-detail.png", "ttx-stockout-detail.png"}) {
        h.App().onModal = [file](forms::TForm& dialog) {
            dialog.show();
            SaveScreenshot(dialog, file, QSize(701, 397));
            dialog.hide();
            return forms::mrClose;
        };
        // Made a std::string because == between two char pointers would compare addresses, not
        // text.
        if (std::string(file) == "ttx-stockin-detail.png")
            h->QueryStockInStatus(1);
        else
            h->TrackTradeStatus(1);
    }
    // Two mapping dialogs, the goods dialog and two result dialogs. The count catches a dialog
    // that never opened, whose handler and picture would otherwise be missed silently.
    EXPECT_EQ(h.App().modalRuns, 5);
}

}  // namespace
