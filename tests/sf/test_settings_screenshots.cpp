// Renders each page of the SF settings window, both mapping dialogs and the goods dialog, filled with sample
// data, to PNGs in <build>/screenshots/ for a reviewer.

#include <QFontDatabase>
#include <QKeyEvent>
#include <algorithm>

#include "sf_settings_fixture.h"
#include "tests/support/screenshot.h"

namespace sftest {
namespace {

using support::SaveScreenshot;

// Takes the settings window and the helpers that drive it from the base fixture and adds only a
// suite name.
class SfSettingsScreenshots : public SfSettingsTest {};

// Fills the tables, opens the window, saves its five pages and then the five dialogs reached from
// them. The pictures are not compared with anything; the checks cover the font at the start and
// the number of dialogs at the end.
TEST_F(SfSettingsScreenshots, Screenshots) {
    // Without a font for Simplified Chinese the captions could not be drawn properly, so the test
    // stops before it saves useless pictures.
    ASSERT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty());
    h.SetCfg("WMSSFURL", "http://wms.sf-express.example/interface/");
    h.SetCfg("WMSSFUSERNAME", "zembrin_shop");
    h.SetCfg("WMSSFPASSWORD", "secret12");
    h.SetCfg("WMSSFWAREHOUSEID", "WH01");
    h.SetCfg("WMSSFCUSTID", "OWNER01");
    h.SetCfg("WMSSFCUSTOMERID", "WMSQT");
    h.SetCfg("WMSSFDEFAULTTEL", "13912345678");
    h.WriteIni("[Default]\r\nIsDebug=1\r\n");
    h.Exec(
        "insert into G_Cfg_LogisticList(LogisticID, name) values(1, '顺丰速运'), (2, '圆通快递'), (3, "
        "'中通快递'), "
        "(4, 'EMS 经济快递')");
    // Carriers 1 and 4 get a mapping, 2 and 3 do not, so the sample holds both kinds. The
    // warehouses below are set up alike, with 3 left unmapped.
    h.Exec("insert into G_Wms_SF_LogisticInfo values(1, 'SF'), (4, 'EMS')");
    h.Exec(
        "insert into G_Cfg_WareHouseList(WarehouseID, WarehouseName, bBlockUp) values(1, '深圳南山仓', 0), "
        "(2, '上海浦东仓', 0), (3, '北京顺义仓', 0)");
    h.Exec("insert into G_Wms_SF_WareHouseList values(1, 'SZ01'), (2, 'SH01')");
    // The three goods differ in status, 1, -1 and 0, and some have empty fields, so the page is
    // pictured with varied rows.
    h.Exec(
        "insert into G_Wms_SF_Bas_SKU(SKU, Descr_C, Descr_E, Alternate_SKU1, Alternate_SKU4, Status) values "
        "('2010000001734', '西湖龙井茶 250克礼盒装', '龙井', '6901234567892', '6901234567892', 1), "
        "('2010000001802', '安溪铁观音 500克礼盒装', '铁观音', '6901234567809', '', -1), "
        "('2010000020104', '云南普洱熟茶饼 357克', '', '6901234567816', '', 0)");
    // This barcode is not among the goods above. It is the one typed into the goods dialog further
    // down.
    h.Exec(
        "insert into V_WMS_SFGoodsBarCode(BarCode, GoodsID, SpecID, GoodsName, GoodsName2, ClassName, Unit, "
        "Brand, "
        "SpecName, Weight, Price_Detail, GoodsLen, GoodsWidth, GoodsHeight, Volume, bGift) values "
        "('6901234567823', 2010000, 4, '景德镇青花瓷茶杯', '茶杯', '茶具', '只', '景德镇', '200毫升', 0.4, "
        "68, 9, 9, 8, 648, 0)");
    // Supplier 312 appears here and in the client's own list below, while 44 is only here and 1205
    // only there. The long name tests the column widths.
    h.Exec(
        "insert into G_Wms_SF_Bas_Customer(CustomerID, Customer_Type, Descr_C, Contact1_Tel1, Province, "
        "City, Zip) "
        "values(312, 'VE', '华南茶业进出口贸易有限公司深圳南山分公司', '0755-86001234', '广东', '深圳', "
        "'518000'), (44, 'VE', '西部茶园', '028-5566', '四川', '成都', '610000')");
    h.Exec(
        "insert into G_Cfg_ProviderList(ProviderID, ProviderName, LinkMan, Tel, Email, City, Adr) "
        "values(312, "
        "'华南茶业进出口贸易有限公司深圳南山分公司', '欧阳建国', '0755-86001234', "
        "'li.si@huanan-tea.example.com', "
        "'深圳', '广东省深圳市南山区科技园南区高新南一道1号'), (1205, '江南瓷器厂', '王五', '0798-222', "
        "'wang@example.com', '景德镇', '珠山区2号')");
    // Opened only now, so that the settings and sample rows are in place when the window reads
    // them.
    Open();

    // The position of a name is the page number passed to ChoosePage, so the two orders must stay
    // in step.
    const char* files[] = {"sf-settings-base.png", "sf-settings-carriers.png", "sf-settings-warehouses.png",
                           "sf-settings-suppliers.png", "sf-settings-goods.png"};
    for (int page = 0; page < 5; ++page) {
        ChoosePage(page);
        // Its size, wider where the columns of a list ask for more once the page is laid out.
        support::SettleLayouts(*window);
        // The height is fixed at 446 and the width is at least 640, growing with the window.
        SaveScreenshot(*window, files[page], QSize(std::max(640, window->width()), 446));
    }

    // The handler must be set before the click that opens the dialog, since it runs in place of
    // the modal loop. That is why it shows and hides the dialog itself.
    OnDialog([](forms::TForm& dialog) {
        dialog.show();
        SaveScreenshot(dialog, "sf-logisticconfig.png", dialog.size());
        dialog.hide();
    });
    ChoosePage(1);
    Select("lvLogistic", 0);
    Click("btnLogisAdd");
    OnDialog([](forms::TForm& dialog) {
        dialog.show();
        SaveScreenshot(dialog, "sf-warehouselistconfig.png", dialog.size());
        dialog.hide();
    });
    ChoosePage(2);
    Select("lvWareHouseList", 1);
    Click("SpeedButton3");
    OnDialog([](forms::TForm& dialog) {
        dialog.show();
        auto* barcode = Child<QLineEdit>(dialog, "edtBarcode");
        SetText(barcode, "6901234567823");
        // The Return key is sent to the field as a real key event and handled before sendEvent
        // returns, so the picture is taken after the dialog has reacted to the barcode.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(barcode, &enter);
        SaveScreenshot(dialog, "sf-creategoods.png", QSize(568, 350));
        dialog.hide();
    });
    ChoosePage(4);
    Click("btnAddGoods");

    // One handler serves two nested dialogs and tells them apart by title. Clicking btnSelGuest in
    // the supplier dialog opens the pick list, which enters this handler again, so the pick list
    // is saved before the click returns and the supplier dialog after it.
    h.App().onModal = [](forms::TForm& dialog) {
        dialog.show();
        QApplication::processEvents();
        if (forms::FromQString(dialog.windowTitle()) == "选择匹配信息") {
            SaveScreenshot(dialog, "sf-selbasicinfo.png", dialog.size());
        } else {
            Child<QPushButton>(dialog, "btnSelGuest")->click();
            SaveScreenshot(dialog, "sf-createguest.png", dialog.size());
        }
        dialog.hide();
        // Both dialogs end as cancelled, so the pick list hands back no confirmed choice.
        return forms::mrCancel;
    };
    ChoosePage(3);
    Click("btnAddProvider");
    // One run each for the carrier, warehouse, goods and supplier dialogs and one for the pick
    // list make five. A dialog that failed to open would leave its picture out and lower the
    // count.
    EXPECT_EQ(h.App().modalRuns, 5);
}

}  // namespace
}  // namespace sftest
