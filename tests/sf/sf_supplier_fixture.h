#pragma once
// The SF supplier page opened in the settings window with two suppliers of the client to pick, and the
// supplier dialog and pick list its new button opens, against the fake SF service.

#include <QMouseEvent>
#include <functional>

#include "sf_settings_fixture.h"
#include "tests/support/fake_sf.h"

namespace sftest {

class SfSupplier : public SfSettingsTest {
protected:
    void SetUp() override {
        SetAccount(sf.Url());
        SfSettingsTest::SetUp();
        h.Exec(
            "insert into G_Cfg_ProviderList(ProviderID, ProviderName, LinkMan, Tel, Email, Province, City, "
            "Adr, "
            "Zip, Fax) values(312, '华南茶业', '李四', '0755-1234', 'li@example.com', '广东', '深圳', "
            "'南山区1号', "
            "'518000', '0755-9'), (1205, '空白供应商', null, null, null, null, null, null, null, null)");
        Open();
        ChoosePage(3);
        h.App().onModal = [this](forms::TForm& form) {
            form.show();
            QApplication::processEvents();
            if (forms::FromQString(form.windowTitle()) == "选择匹配信息") {
                if (pick) pick(form);
            } else if (upload) {
                upload(form);
            }
            int result = form.ModalResult();
            form.hide();
            if (forms::FromQString(form.windowTitle()) != "选择匹配信息") uploadResult = result;
            return result;
        };
    }

    // The pick list's double click on a selected row, or for -1 below the rows with none selected (the
    // first row current).
    static void PickRow(forms::TForm& pickList, int row) {
        QTreeWidget& list = *Child<QTreeWidget>(pickList, "ListView1");
        if (row < 0) return support::DoubleClickBelowTheRows(list);
        list.setCurrentItem(list.topLevelItem(row));
        QPointF at = list.visualItemRect(list.topLevelItem(row)).center();
        QMouseEvent click(QEvent::MouseButtonDblClick, at, list.viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &click);
    }
    static QLineEdit* Edit(forms::TForm& d, const char* name) { return Child<QLineEdit>(d, name); }
    static void Press(forms::TForm& d, const char* name) { Child<QPushButton>(d, name)->click(); }

    std::function<void(forms::TForm&)> pick, upload;
    int uploadResult = -1;
    fake::SfService sf;
};

}  // namespace sftest
