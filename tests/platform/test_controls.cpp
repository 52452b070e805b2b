// The forms' events: a button's modal result before its click handler, page changes by the user only, a
// page's show event, an edit's Enter and exit, and handlers that raise.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/forms.h"
#include "tests/support/text_fit.h"

namespace {

class Controls : public ::testing::Test {
protected:
    void SetUp() override { forms::SetApplication(&app); }
    void TearDown() override { forms::SetApplication(nullptr); }
    forms::TRecordingApplication app{"/tmp/program"};
};

TEST_F(Controls, AClickSetsTheModalResultBeforeItsHandlerWhichMayResetIt) {
    forms::TForm form;
    auto* ok = new QPushButton(&form);
    bool reset = true;
    std::vector<int> seen;
    forms::OnClick(ok, &form, forms::mrOk, [&] {
        seen.push_back(form.ModalResult());
        if (reset) form.SetModalResult(forms::mrNone);
    });
    ok->click();
    reset = false;
    ok->click();
    EXPECT_EQ(seen, (std::vector<int>{forms::mrOk, forms::mrOk}));
    EXPECT_EQ(form.ModalResult(), forms::mrOk);

    // A shown form closes only once the click is handled: the rest of the handler still runs on it.
    form.show();
    bool visibleInHandler = false;
    auto* other = new QPushButton(&form);
    forms::OnClick(other, &form, forms::mrCancel, [&] { visibleInHandler = form.isVisible(); });
    other->click();
    EXPECT_TRUE(visibleInHandler);
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Controls, AnErrorLeavingAHandlerIsShownNotThrownIntoQt) {
    forms::TForm form;
    auto* button = new QPushButton(&form);
    forms::OnClick(button, &form, forms::mrNone, [] { throw std::runtime_error("disk full"); });
    button->click();
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0].kind, "error");
    EXPECT_EQ(app.boxes[0].text, "disk full");
}

TEST_F(Controls, PageChangeFiresForTheUserOnlyAndPagesTellWhenShown) {
    forms::TForm form;
    auto* pages = new forms::TPageControl(&form);
    (new QVBoxLayout(&form))->addWidget(pages);
    forms::TTabSheet* first = pages->AddPage("first", "一");
    forms::TTabSheet* second = pages->AddPage("second", "二");
    std::vector<std::string> events;
    pages->OnChange = [&] { events.push_back("change " + pages->ActivePage()->objectName().toStdString()); };
    second->OnShow = [&] { events.push_back("show second"); };
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(events.empty());

    pages->setCurrentIndex(1);  // as a click on the tab
    pages->SetActivePage(first);
    pages->SetActivePage(second);
    EXPECT_EQ(events, (std::vector<std::string>{"show second", "change second", "show second"}));
}

TEST_F(Controls, EditEnterAndExit) {
    forms::TForm form;
    auto* edit = new forms::TEdit(&form);
    auto* button = new QPushButton(&form);
    button->setDefault(true);
    int pressed = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++pressed; });
    std::vector<int> keys;
    int exits = 0;
    edit->OnKeyPress = [&](char& key) { keys.push_back(key); };
    edit->OnExit = [&] { ++exits; };
    form.show();

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(edit, &enter);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(edit, &letter);
    EXPECT_EQ(keys, (std::vector<int>{13, 'a'}));
    EXPECT_EQ(pressed, 0);  // the edit's Enter is its own
    EXPECT_EQ(edit->Text(), "a");

    // Leaving for another control is an exit; another window or a popup taking the focus is not.
    for (Qt::FocusReason reason :
         {Qt::TabFocusReason, Qt::MouseFocusReason, Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(edit, &out);
    }
    EXPECT_EQ(exits, 2);
}

// A text longer than its edit, filled in by the program, shows from its start with the cursor before it, as
// the user's own edits show a text given them; over a text the edit showed from its end, too.
TEST_F(Controls, AnEditTheProgramFillsShowsTheStartOfItsText) {
    const std::string names[] = {"某某速运(集团)有限公司华南分公司", "圆通速递(上海)有限公司华东分公司"};
    const struct {
        const char* how;
        std::function<void(forms::TEdit&, const std::string&)> fill;
    } fills[] = {
        {"SetEditText", [](forms::TEdit& edit, const std::string& text) { forms::SetEditText(&edit, text); }},
        {"TEdit::SetText", [](forms::TEdit& edit, const std::string& text) { edit.SetText(text); }},
    };
    for (const auto& [how, fill] : fills) {
        SCOPED_TRACE(how);
        forms::TForm form;
        auto* edit = new forms::TEdit(&form);
        edit->setFixedWidth(80);
        form.show();
        for (const std::string& text : names) {
            fill(*edit, text);
            EXPECT_EQ(edit->cursorPosition(), 0);
            EXPECT_EQ(support::EditsNotShowingTheirStart(form), std::vector<std::string>{});
            edit->end(false);
            form.grab();
        }
    }
}

}  // namespace
