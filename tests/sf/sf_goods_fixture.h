#pragma once
// The SF goods page opened in the settings window with two goods of the client to look up, and the goods
// dialog its buttons open, against the fake SF service.

#include <QKeyEvent>
#include <functional>
#include <string>

#include "sf_settings_fixture.h"
#include "tests/support/fake_sf.h"

namespace sftest {

class SfGoods : public SfSettingsTest {
protected:
    void SetUp() override {
        SetAccount(sf.Url());
        h.SetCfg("WMSSFCUSTID", "OWNER1");
        SfSettingsTest::SetUp();
        h.Exec(
            "insert into V_WMS_SFGoodsBarCode(BarCode, GoodsID, SpecID, GoodsName, GoodsName2, ClassName, "
            "Unit, "
            "Brand, SpecName, Weight, Price_Detail, GoodsLen, GoodsWidth, GoodsHeight, Volume, bGift) values "
            "('690001', 17, 3, '红茶', '茶', '饮品', '盒', '湖山', '250克', 0.3, 12.5, 10, 8, 6, 480, 1), "
            "('690002', 18, 0, '绿茶', null, null, null, null, null, null, null, 1, 1, 1, 1, 0)");
        Open();
        ChoosePage(4);
    }

    // The goods dialog opened by a button of the page, driven by drive; the button's result is the dialog's.
    int Dialog(const char* button, std::function<void(forms::TForm&)> drive) {
        int result = -1;
        OnDialog([&](forms::TForm& dialog) {
            dialog.show();
            QApplication::processEvents();
            drive(dialog);
            result = dialog.ModalResult();
            dialog.hide();
        });
        Click(button);
        return result;
    }
    // The goods page chosen again: its list is read again.
    void LoadSkuListByPage() {
        ChoosePage(0);
        ChoosePage(4);
    }
    static QLineEdit* Edit(forms::TForm& dialog, const char* name) { return Child<QLineEdit>(dialog, name); }
    static void Enter(QLineEdit* edit) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(edit, &enter);
    }
    // Types the barcode and confirms it with Enter, as a scanner does.
    static void Scan(forms::TForm& dialog, const std::string& barcode) {
        SetText(Edit(dialog, "edtBarcode"), barcode);
        Enter(Edit(dialog, "edtBarcode"));
    }
    static void Press(forms::TForm& dialog, const char* button) {
        Child<QPushButton>(dialog, button)->click();
    }

    std::string Row(const std::string& columns, const std::string& sku) {
        return h.Scalar("select " + columns + " from G_Wms_SF_Bas_SKU where SKU='" + sku + "'");
    }

    fake::SfService sf;
};

}  // namespace sftest
