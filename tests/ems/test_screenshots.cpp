// Renders each page of the EMS settings window, its two mapping dialogs and the EMS result dialogs, filled
// with sample data, to PNGs in <build>/screenshots/ for a reviewer.

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QTabWidget>
#include <string>

#include "tests/ems/ems_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/settings_fixture.h"

namespace {

using support::SaveScreenshot;

// Fills a database with sample data, opens the EMS windows one after another and saves a picture
// of each. The settings window comes first, page by page, then the two mapping dialogs opened from
// it, then the result dialogs opened by the query operations. Modal dialogs are caught by handlers
// that must be in place before the click or query that opens them. Beyond saving pictures, the
// test checks how many dialogs ran and that no message box appeared.
class EmsScreenshots : public support::SettingsWindowTest {
protected:
    EmsScreenshots() : SettingsWindowTest("WmsLinkEMS") {}
};

TEST_F(EmsScreenshots, SettingsWindowMappingDialogsAndResultDialogs) {
    // Without a font for Simplified Chinese the pictures would still be saved, but with unreadable
    // captions, so the test stops here.
    ASSERT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty());
    h.SetCfg("WMSEMSURL", "http://wms.ems.example/api/notice");
    h.SetCfg("WMSEMSkeyValue", "wobzakuf");
    h.SetCfg("WMSEMSAppKey", "ZEMBRIN-XM-01");
    h.SetCfg("WMSEMSOwnerCode", "OWNER01");
    h.WriteIni("[Default]\r\nIsDebug=1\r\n");
    emstest::SeedBills(h);
    // LogisticID 7 appears in both carrier tables, which ties the carrier's name to its EMS code.
    // The rows are in place before the window opens.
    h.Exec(
        "insert into G_Cfg_WareHouseList(WarehouseID, WarehouseName, bBlockUp) values"
        " (1, '厦门湖里仓', 0), (2, '上海浦东仓', 0), (3, '北京顺义仓', 0);"
        "insert into G_Cfg_LogisticList(LogisticID, name) values(7, 'EMS 经济快递');"
        "insert into G_Wms_EMS_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(7, 'EMS')");

    Open();
    // The index is the page number: 0 base settings, 1 warehouses, 2 carriers.
    const char* files[] = {"ems-settings-base.png", "ems-settings-warehouses.png",
                           "ems-settings-carriers.png"};
    for (int page = 0; page < 3; ++page) {
        ChoosePage(page);
        SaveScreenshot(*window, files[page], QSize(644, 446));
    }
    const struct {
        int page;
        const char* list;
        const char* button;
        const char* file;
    } mappings[] = {{1, "lvWareHouseList", "SpeedButton3", "ems-warehouselistconfig.png"},
                    {2, "lvLogistic", "btnLogisAdd", "ems-logisticconfig.png"}};
    for (const auto& m : mappings) {
        // Registered before the click that opens the dialog. The handler shows the dialog so that
        // it is laid out for the picture, and hides it again; capturing m by reference works
        // because the click follows in the same round.
        OnDialog([&m](forms::TForm& dialog) {
            dialog.show();
            SaveScreenshot(dialog, m.file, dialog.size());
            dialog.hide();
        });
        ChoosePage(m.page);
        // The mapping is opened for a selected entry, so the first row is chosen before the button
        // is pressed.
        Select(m.list, 0);
        Click(m.button);
    }
    window.reset();

    // OperationID=1 is set on stock-out 3 for the sales picture below. The confirmations belong to
    // their bills by number: RK001 for the stock-in, CK001 for the return, T1001 for the order.
    h.Exec(
        "update G_Stock_StockOut set OperationID=1 where StockOutID=3;"
        "insert into G_Wms_EMS_StockInConfirm(asn_id) values('RK001');"
        "insert into G_Wms_EMS_StockInConfirm_Detail(asn_id, sku_code, count, junk_count) values"
        " ('RK001', '2010000001734', 5, 0), ('RK001', '2010000001802', 1, 1);"
        "insert into G_Wms_EMS_StockOutConfirm(order_id, consign_time, remark) values"
        " ('CK001', '2026-12-15 10:00:00', '退回供应商：外包装破损，整箱退回厦门湖里仓');"
        "insert into G_Wms_EMS_StockOutConfirm_Detail(order_id, sku_code, count, junk_count) values"
        " ('CK001', '2010000001734', 3, 1), ('CK001', '2010000001802', 1, 0);"
        "insert into G_Wms_EMS_OrderConfirm(order_id, status, operate_time, remark) values"
        " ('T1001', 'RECVSUCCESS', '2026-12-15 08:00:00', ''), ('T1001', 'PACKAGE', '2026-12-15 09:30:00', "
        "'已打包待发'), ('T1001', 'SHIP', '2026-12-15 11:00:00', '已发往厦门转运中心，等待干线车辆装车');"
        "insert into G_Wms_EMS_OrderConfirm_Package(order_id, mailno, length, width, height, weight, remark) "
        "values ('T1001', 'EMS1234567890', 30, 20, 10, 1.5, '一箱');"
        "insert into G_Wms_EMS_OrderConfirm_Detail(order_id, sku_code, count) values"
        " ('T1001', '2010000001734', 2), ('T1001', '2010000001802', 1)");

    // Each result dialog as it goes modal; the stock-out dialog also with its package page.
    std::string file;
    // Holds file by reference, so the name assigned before each query is the one used when that
    // query's dialog runs.
    h.App().onModal = [&file](forms::TForm& dialog) {
        dialog.show();
        SaveScreenshot(dialog, file + ".png", QSize(701, 397));
        auto* pages = dialog.findChild<QTabWidget*>("pgcIndex");
        // A dialog without the tab control gives a null pointer, and a hidden package page is
        // skipped; neither gets the second picture.
        if (pages && pages->isTabVisible(1)) {
            pages->setCurrentIndex(1);
            SaveScreenshot(dialog, file + "-packages.png", QSize(701, 397));
        }
        dialog.hide();
        // Ends the modal run as if the dialog had been closed, so the query returns and the test
        // goes on.
        return forms::mrClose;
    };
    file = "ems-stockin-detail";
    h->QueryStockInStatus(1);
    file = "ems-stockout-detail-return";
    h->QueryStockOutStatus(1);
    file = "ems-stockout-detail-sales";
    h->QueryStockOutStatus(3);
    file = "ems-waybill-detail";
    h->TrackTradeStatus(1);
    // Two mapping dialogs and four result dialogs make six; a smaller number would mean that a
    // query opened nothing and its picture is missing.
    EXPECT_EQ(h.App().modalRuns, 6);
    EXPECT_TRUE(h.App().boxes.empty());
}

}  // namespace
