#pragma once
// The HT settings window opened through the real plug-in, its five settings pointing at a fake HT service,
// and driven as a user would; the goods dialogs go modal through the recording application object.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "tests/ht/ht_fixture.h"
#include "tests/support/settings_fixture.h"

namespace httest {

using support::Child;
using support::SetText;
using support::Text;

// Client goods by barcode for the goods dialog: goods 17 variant 3 (barcode 690173), goods 18 with two
// barcodes of one variant, and a barcode with a quote.
inline void SeedGoodsView(support::PluginHost& h) {
    h.Exec(
        "insert into V_WMS_HTGoodsBarCode(BarCode, GoodsID, SpecID, GoodsName, GoodsName2, ClassName, Unit,"
        " Weight, Price_Detail, GoodsLen, GoodsWidth, GoodsHeight, Volume) values"
        " ('690173', 17, 3, '西湖龙井', 'Longjing', '绿茶', '盒', 0.25, 128, 10, 8, 6, 480),"
        " ('690180', 18, 0, '安吉白茶', null, null, null, null, null, 1, 1, 1, 1),"
        " ('690181', 18, 0, '安吉白茶(新包装)', null, null, null, null, null, 1, 1, 1, 1),"
        " ('69''01', 19, 1, '红茶', null, null, null, null, null, 2, 2, 2, 8)");
}

class HtSettingsTest : public support::SettingsWindowTest {
protected:
    HtSettingsTest() : SettingsWindowTest("WmsLinkHT") {}

    void SetUp() override {
        SetService(h, service.Url());
        SeedGoodsView(h);
        SettingsWindowTest::SetUp();
    }

    // The goods dialog a button of the goods page opens, shown and driven; its modal result, -1 when none
    // opened.
    int GoodsDialog(const char* button, const std::function<void(forms::TForm&)>& drive) {
        return support::RunShownDialog(h, *Find<QPushButton>(button), drive);
    }

    static void Scan(forms::TForm& dialog, const std::string& barcode) {
        QLineEdit* edit = Child<QLineEdit>(dialog, "edtBarcode");
        SetText(edit, barcode);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(edit, &enter);
    }
    static void Press(forms::TForm& dialog, const char* button) {
        Child<QPushButton>(dialog, button)->click();
    }
    static std::string Edit(forms::TForm& dialog, const char* name) {
        return Text(Child<QLineEdit>(dialog, name));
    }

    fake::HtService service{kPartnerKey};
};

}  // namespace httest
