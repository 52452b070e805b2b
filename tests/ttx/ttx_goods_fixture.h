#pragma once
// The TTX goods page and its upload dialog, driven through the settings window against the fake TTX service:
// the fixture and the helpers that find, fill and press the window's and the dialog's controls.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/forms.h"
#include "tests/support/fake_ttx.h"
#include "tests/support/plugin_host.h"
#include "tests/support/settings_fixture.h"

namespace ttxtest {

// The child of root named name, which the test expects to be there.
template <class T = QLineEdit>
T* Find(const QObject& root, const char* name) {
    T* child = root.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}
inline void SetText(QLineEdit* edit, const std::string& text) { edit->setText(forms::ToQString(text)); }
// Types barcode into the dialog's barcode field and presses Enter there.
inline void Scan(forms::TForm& dialog, const std::string& barcode) {
    QLineEdit* edit = Find(dialog, "edtBarcode");
    SetText(edit, barcode);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(edit, &enter);
}
inline void Press(forms::TForm& dialog, const char* button) { Find<QPushButton>(dialog, button)->click(); }

// The settings window of a client with the real plug-in, open on its goods page: warehouse 3 maps to HZ01,
// warehouse 4 to an empty code, and the goods view holds goods 11 and goods 12 in two variants (SpecID 0
// and 1).
class TtxGoods : public ::testing::Test {
protected:
    void SetUp() override {
        h.SetCfg("TTXWMSURL", service.Url());
        h.SetCfg("TTXWMSOwnerCode", "ZMBN01");
        h.Exec(
            "insert into G_Wms_TTX_WareHouseList(WarehouseID, WMSWarehouseCode) values(3, 'HZ01'), (4, '');"
            "insert into V_WMS_EMS_TTX_GoodsBarCode(GoodsID, SpecID, GoodsNo, BarCode, GoodsName, SpecName,"
            " SpecName1, Brand, Unit, Price_Detail, Weight, GoodsLen, GoodsWidth, GoodsHeight) values"
            " (11, 0, 'G-11', '690111', '西湖龙井', '250克', '绿', '狮峰', '盒', 128, 1500, 10, 8, 6),"
            " (12, 0, 'G-12', '690112', '安吉白茶', null, null, null, null, null, null, 1, 1, 1),"
            " (12, 1, 'G-12B', '690113', '安吉白茶礼盒', null, null, null, '盒', null, 300, 1, 1, 1)");
        h.Init();
        window.reset(h->ShowSettings());
        window->show();
        QApplication::processEvents();
        Find<QTabWidget>(*window, "pgcMain")->setCurrentIndex(3);
        QApplication::processEvents();
    }
    void TearDown() override { window.reset(); }

    // The goods dialog opened by a button of the page, driven by drive; its modal result.
    int Dialog(const char* button, const std::function<void(forms::TForm&)>& drive) {
        return support::RunShownDialog(h, *Find<QPushButton>(*window, button), drive);
    }
    std::string Row(const std::string& columns, const std::string& barcode) {
        return h.Scalar("select " + columns + " from G_Wms_TTX_GoodsInfo where BarCode='" + barcode + "'");
    }

    fake::TtxService service;
    support::PluginHost h{"WmsLinkTTX"};
    std::unique_ptr<forms::TForm> window;
};

}  // namespace ttxtest
