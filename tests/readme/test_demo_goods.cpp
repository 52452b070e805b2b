// The demo's goods: each goods dialog (SF, HT, TTX), opened from the settings window on the demo's data,
// uploads a barcode of the client's goods view not yet registered with its provider, and refuses one that is.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/text/text.h"
#include "tests/support/fake_ht.h"
#include "tests/support/fake_sf.h"
#include "tests/support/fake_ttx.h"
#include "tests/support/plugin_host.h"
#include "tests/support/settings_fixture.h"

namespace {

template <class T>
T* Find(const QObject& root, const char* name) {
    T* child = root.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// The barcode typed into the dialog and confirmed with Enter, as a scanner does; then "上传".
void ScanAndUpload(forms::TForm& dialog, const std::string& barcode) {
    QLineEdit* edit = Find<QLineEdit>(dialog, "edtBarcode");
    edit->setText(forms::ToQString(barcode));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(edit, &enter);
    Find<QPushButton>(dialog, "btnSubmit")->click();
}

TEST(DemoGoods, EachGoodsDialogUploadsTheDemosUnregisteredBarcodeAndRefusesARegisteredOne) {
    // The services as the demo's fake services answer: every upload accepted, HT's signed with the demo key.
    fake::SfService sf;
    fake::HtService ht("DEMO-HT-KEY");
    fake::TtxService ttx;
    const struct {
        const char* plugin;
        const char* urlKey;
        std::string url;
        int goodsPage;
        const char* unregistered;
        const char* registered;
        const char* stored;  // the goods records of a barcode (appended, quoted)
    } cases[] = {
        {"WmsLinkSF", "WMSSFURL", sf.Url(), 4, "6901234560042", "6901234560011",
         "select * from G_Wms_SF_Bas_SKU where Status=1 and Alternate_SKU1="},
        {"WmsLinkHT", "WMSHTURL", ht.Url(), 2, "6901234560035", "6901234560011",
         "select * from G_Wms_HT_GoodsInfo where barCode="},
        {"WmsLinkTTX", "TTXWMSURL", ttx.Url(), 3, "6901234560035", "6901234560011",
         "select * from G_Wms_TTX_GoodsInfo where BarCode="},
    };
    const std::string demoData =
        text::FromUtf8(support::ReadFile(std::string(WMS_SOURCE_DIR) + "/scripts/demo-data.sql"));
    ASSERT_FALSE(demoData.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plugin);
        support::PluginHost h(c.plugin);
        h.Exec(demoData);
        h.SetCfg(c.urlKey, c.url);
        h.Init();
        std::unique_ptr<forms::TForm> window(h->ShowSettings());
        window->show();
        QApplication::processEvents();
        Find<QTabWidget>(*window, "pgcMain")->setCurrentIndex(c.goodsPage);
        QApplication::processEvents();

        for (const char* barcode : {c.unregistered, c.registered}) {
            SCOPED_TRACE(barcode);
            const std::string stored = c.stored + std::string("'") + barcode + "'";
            EXPECT_EQ(h.Count(stored), barcode == c.unregistered ? 0 : 1);
            h.App().boxes.clear();
            const int result =
                support::RunShownDialog(h, *Find<QPushButton>(*window, "btnAddGoods"),
                                        [&](forms::TForm& dialog) { ScanAndUpload(dialog, barcode); });
            if (barcode == c.unregistered) {
                EXPECT_EQ(result, forms::mrOk);
                EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{});
            } else {
                EXPECT_EQ(result, forms::mrNone) << "the dialog stays open";
                EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{"[提示] 已存在该条码的商品,不能重复添加！"});
            }
            EXPECT_EQ(h.Count(stored), 1);
        }
        window.reset();
        EXPECT_EQ(h.Db().OpenHandles(), 0);
    }
}

}  // namespace
