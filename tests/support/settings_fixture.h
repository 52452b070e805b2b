#pragma once
// A plug-in's settings window opened through the real plug-in, shown offscreen, and driven as a user would:
// its controls are the plug-in's own classes, so they are found by name and used through Qt's classes.
// Mapping dialogs go modal through the recording application object, where the test's callback drives them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/text/text.h"
#include "tests/support/plugin_host.h"

namespace support {

// The widget of that name below root; fails the test when there is none.
template <class T>
T* Child(const QObject& root, const char* name) {
    T* child = root.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

inline std::string Text(const QLineEdit* edit) { return forms::FromQString(edit->text()); }
inline void SetText(QLineEdit* edit, const std::string& text) { edit->setText(forms::ToQString(text)); }

// The texts of the labels below root, in creation order.
inline std::vector<std::string> LabelTexts(const QObject& root) {
    std::vector<std::string> texts;
    for (const QLabel* label : root.findChildren<QLabel*>())
        texts.push_back(forms::FromQString(label->text()));
    return texts;
}

// A double click below the rows of a list whose first row is current but not selected, as the view leaves
// it when the list takes the focus; the row selected, if any, stays selected.
inline void DoubleClickBelowTheRows(QTreeWidget& list, int selected = -1) {
    ASSERT_GT(list.topLevelItemCount(), std::max(selected, 0));
    list.clearSelection();
    if (selected >= 0) list.topLevelItem(selected)->setSelected(true);
    list.selectionModel()->setCurrentIndex(list.model()->index(0, 0), QItemSelectionModel::NoUpdate);
    ASSERT_NE(list.currentItem(), nullptr);
    QPointF at(5, list.viewport()->height() - 3);
    ASSERT_EQ(list.itemAt(at.toPoint()), nullptr);
    QMouseEvent click(QEvent::MouseButtonDblClick, at, list.viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &click);
}

// A click of the mouse on a button of a shown window: the window made active, the press moves the focus to
// the button (the control that had it is left first), the release clicks.
inline void MouseClick(QWidget& window, QPushButton& button) {
    window.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &window);
    const QPointF at = button.rect().center();
    const QPointF global = button.mapToGlobal(at);
    // Qt gives the focus on a press only for events from the window system; a sent press is not one.
    button.setFocus(Qt::MouseFocusReason);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &release);
}

// The object name of the control with the window's focus; empty for none.
inline std::string FocusName(const QWidget& window) {
    const QWidget* focus = window.focusWidget();
    return focus ? focus->objectName().toStdString() : std::string();
}

// The dialog a click on opener opens, shown as the user sees it and driven by drive, then hidden; its modal
// result, -1 when none opened.
inline int RunShownDialog(PluginHost& h, QPushButton& opener,
                          const std::function<void(forms::TForm&)>& drive) {
    int result = -1;
    h.App().onModal = [&](forms::TForm& dialog) {
        dialog.show();
        QApplication::processEvents();
        drive(dialog);
        result = dialog.ModalResult();
        dialog.hide();
        return result;
    };
    opener.click();
    h.App().onModal = nullptr;
    return result;
}

// What a click showed: the boxes' texts in order and the control with the focus after it.
struct TClickSeen {
    std::vector<std::string> boxes;
    std::string focus;
};

// A goods dialog's barcode typed over without Enter, the focus still in its box, then the button clicked
// twice with the mouse: what each click showed, the boxes as boxes() reads them.
inline std::vector<TClickSeen> TypedBarcodeThenTwoClicks(
    PluginHost& h, QWidget& dialog, QPushButton& button,
    const std::function<std::vector<std::string>()>& boxes) {
    QLineEdit* barcode = Child<QLineEdit>(dialog, "edtBarcode");
    SetText(barcode, "999");
    dialog.activateWindow();
    barcode->setFocus();
    std::vector<TClickSeen> seen;
    for (int click = 0; click < 2; ++click) {
        h.App().boxes.clear();
        MouseClick(dialog, button);
        seen.push_back({boxes(), FocusName(dialog)});
    }
    return seen;
}

// A number of the client's goods view or of a stored goods row, as a goods dialog fills it into its edits.
struct TGoodsNumber {
    const char* stored;     // as a statement writes it into the view or the row
    const char* shown;      // the dialog's text for it: the number it is, in plain decimal notation
    const char* kilograms;  // the text for it as a weight in grams that the dialog shows in kilograms
    bool taken;             // the upload's number check passes it
};
// A tiny, an ordinary (whose thousandth no double holds), a negative and a very large number, and a text that
// is none.
inline constexpr TGoodsNumber kGoodsNumbers[] = {
    {"0.000005", "0.000005", "0.000000005", true},
    {"8.2", "8.2", "0.0082", true},
    {"-1500", "-1500", "-1.5", false},
    {"1e20", "100000000000000000000", "100000000000000000", false},
    {"'3kg'", "3kg", "3kg", false},
};

// One plug-in's goods dialog, as ExpectFilledNumbersShownAndChecked drives it.
struct TNumbersDialog {
    // Writes the number into the weight, sizes and volume of the goods view's row that scan looks up; for
    // modify also into a stored row of those goods, which it lists and selects. No other stored row is left.
    std::function<void(const std::string& number, bool modify)> store;
    // The goods page's "新建", or "修改" for modify.
    std::function<QPushButton&(bool modify)> opener;
    std::function<void(forms::TForm&)> scan;
    std::vector<const char*> edits;    // the weight first: the upload checks it before the others
    bool weightInGrams = false;        // the look-up shows the view's weight, in grams, in kilograms
    std::string refusal;               // the weight's box
    std::function<size_t()> requests;  // how many the service has had
    std::function<std::vector<std::string>()> sent;  // the last one's values of the edits
};

// Each number of kGoodsNumbers filled by the look-up, and loaded by the modify mode: the dialog shows it as
// the number it is, and "上传" sends what the dialog shows, or refuses it with the weight's box and focus,
// sending nothing.
inline void ExpectFilledNumbersShownAndChecked(PluginHost& h, const TNumbersDialog& dialog) {
    for (const TGoodsNumber& n : kGoodsNumbers) {
        for (const bool modify : {false, true}) {
            SCOPED_TRACE(std::string(n.stored) + (modify ? " stored" : " in the view"));
            dialog.store(n.stored, modify);
            const size_t before = dialog.requests();
            std::vector<std::string> shown;
            std::string focus;
            h.App().boxes.clear();
            const int result = RunShownDialog(h, dialog.opener(modify), [&](forms::TForm& form) {
                if (!modify) dialog.scan(form);
                for (const char* edit : dialog.edits) shown.push_back(Text(Child<QLineEdit>(form, edit)));
                Child<QPushButton>(form, "btnSubmit")->click();
                focus = FocusName(form);
            });
            std::vector<std::string> expected(dialog.edits.size(), n.shown);
            if (dialog.weightInGrams && !modify) expected.front() = n.kilograms;
            EXPECT_EQ(shown, expected);
            if (n.taken) {
                EXPECT_EQ(result, forms::mrOk);
                ASSERT_EQ(dialog.requests(), before + 1);
                EXPECT_EQ(dialog.sent(), shown);
            } else {
                EXPECT_EQ(result, forms::mrNone);
                EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{dialog.refusal});
                EXPECT_EQ(focus, dialog.edits.front());
                EXPECT_EQ(dialog.requests(), before);
            }
        }
    }
}

// The controls Tab reaches from the widget on, in order, up to count of them.
inline std::vector<std::string> TabOrderFrom(QWidget& from, size_t count) {
    std::vector<std::string> names;
    for (QWidget* w = from.nextInFocusChain(); w != &from && names.size() < count; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            names.push_back(w->objectName().toStdString());
    return names;
}

// The labels of the dialog's edits that "上传" refuses empty ("…不能为空！" with the focus on the edit) yet
// carry no star: each editable edit emptied in turn, the others as they stand. boxes counts the boxes shown.
inline std::vector<std::string> RequiredWithoutStar(QWidget& dialog, const std::function<size_t()>& boxes,
                                                    const std::function<std::string()>& lastBox) {
    std::vector<std::string> unstarred;
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        if (edit->isReadOnly() || !edit->isEnabled() || !edit->isVisible()) continue;
        const QString kept = edit->text();
        edit->setText(" ");
        const size_t before = boxes();
        dialog.findChild<QPushButton*>("btnSubmit")->click();
        const bool refused = boxes() > before && lastBox().find("不能为空") != std::string::npos;
        if (refused && dialog.focusWidget() == edit) {
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                if (label->buddy() == edit && !label->text().startsWith('*'))
                    unstarred.push_back(label->text().toStdString());
        }
        edit->setText(kept);
    }
    return unstarred;
}

class SettingsWindowTest : public ::testing::Test {
protected:
    // plugin: "WmsLinkSF" and the like; its ini file is the plug-in name with ".ini".
    explicit SettingsWindowTest(const std::string& plugin) : h(plugin) {}

    void SetUp() override { h.Init(); }
    void TearDown() override { window.reset(); }

    // ShowSettings, then the window shown as the client shows it.
    forms::TForm& Open() {
        window.reset(h->ShowSettings());
        window->show();
        QApplication::processEvents();
        return *window;
    }

    template <class T = QLineEdit>
    T* Find(const char* name) {
        return Child<T>(*window, name);
    }
    void Click(const char* name) { Find<QPushButton>(name)->click(); }
    QTabWidget& Pages() { return *Find<QTabWidget>("pgcMain"); }
    // The page the user chooses by its tab.
    void ChoosePage(int index) {
        Pages().setCurrentIndex(index);
        QApplication::processEvents();
    }
    QTreeWidget& List(const char* name) { return *Find<QTreeWidget>(name); }
    void Select(const char* list, int row) { List(list).setCurrentItem(List(list).topLevelItem(row)); }

    // The next modal dialog is handed to drive; its result is the dialog's modal result afterwards.
    void OnDialog(std::function<void(forms::TForm&)> drive) {
        h.App().onModal = [drive = std::move(drive)](forms::TForm& dialog) {
            drive(dialog);
            return dialog.ModalResult();
        };
    }

    // The stored value of a G_Cfg_Sys key.
    std::string Cfg(const char* key) {
        return h.Scalar(std::string("select CfgValue from G_Cfg_Sys where CfgKey='") + key + "'");
    }
    std::string FocusName() {
        QWidget* focus = window->focusWidget();
        return focus ? focus->objectName().toStdString() : "";
    }

    std::vector<std::string> Boxes() const { return h.BoxTexts(); }
    // The statements that write (anything but a select), from the index on.
    std::vector<std::string> Writes(size_t from = 0) {
        std::vector<std::string> out;
        const auto& all = h.Db().Statements();
        for (size_t i = from; i < all.size(); ++i)
            if (!text::SameText(text::Trim(all[i]).substr(0, 6), "select")) out.push_back(all[i]);
        return out;
    }
    size_t Mark() { return h.Db().Statements().size(); }
    std::string Ini() const { return support::ReadFile(h.Dir() + "/" + h.PluginName() + ".ini"); }

    support::PluginHost h;
    std::unique_ptr<forms::TForm> window;  // before the plug-in goes
};

}  // namespace support
