/*
 * Connects Qt signals and virtual event methods to std::function handlers that the forms assign,
 * and adds small helpers for labels, focus and edit text. Clicks, page changes, page shows, key
 * presses and focus exits all end in RunHandler, which catches what the handler throws before
 * control returns to Qt. Strings cross between program text and Qt through ToQString and
 * FromQString. The handler fields are read when the event happens, so they may be assigned or
 * replaced after the control is built.
 */
#include "platform/forms/controls.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProxyStyle>
#include <QShowEvent>

#include "platform/forms/forms.h"
#include "platform/text/text.h"
#include "platform/xml/xml.h"

namespace forms {

// An empty handler is a no-op, so callers pass their event fields without testing them first.
void RunHandler(const std::function<void()>& handler) {
    if (!handler) return;
    try {
        handler();
    } catch (const xml::EForbiddenText& error) {
        // A refusal before anything was sent, as an operation gives it.
        Application()->MessageBox(error.what(), "提示", MB_OK);
    } catch (const std::exception& error) {
        Application()->ShowException(error);
    }
}

void OnClick(QAbstractButton* button, TForm* form, int modalResult, std::function<void()> handler) {
    // The form is the connection's context object: Qt drops the connection when the form is
    // destroyed, so the captured pointer is not used after that.
    QObject::connect(button, &QAbstractButton::clicked, form,
                     [form, modalResult, handler = std::move(handler)] {
                         if (modalResult != mrNone) form->SetModalResult(modalResult);
                         RunHandler(handler);
                     });
}

void FocusIfCan(QWidget* control) {
    if (control && control->isVisible() && control->isEnabled()) control->setFocus(Qt::OtherFocusReason);
}

QLabel* NewLabel(QWidget* parent, const std::string& text, QWidget* buddy, bool red, int pixelSize) {
    auto* label = new QLabel(ToQString(text), parent);
    if (buddy) label->setBuddy(buddy);
    if (red) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(palette);
    }
    if (pixelSize > 0) {
        QFont font = label->font();
        font.setPixelSize(pixelSize);
        label->setFont(font);
    }
    return label;
}

void SetNotDescribed(QWidget* control) { control->setProperty("wmsDescribed", false); }

bool IsDescribed(const QWidget* control) {
    QVariant described = control->property("wmsDescribed");
    // A control without the property yields an invalid QVariant and counts as described; only an
    // explicit false leaves it out.
    return !described.isValid() || described.toBool();
}

void TTabSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window brought back by the window system shows its page again; only a page that becomes visible
    // counts as shown.
    if (!event->spontaneous()) RunHandler(OnShow);
}

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (!settingByCode_) RunHandler(OnChange);
    });
}

TTabSheet* TPageControl::AddPage(const char* name, const std::string& caption) {
    // Made without a parent because addTab reparents the page, which the tab widget then owns.
    auto* page = new TTabSheet;
    page->setObjectName(name);
    addTab(page, ToQString(caption));
    return page;
}

void TPageControl::SetActivePage(QWidget* page) {
    // currentChanged is emitted inside setCurrentWidget, so the flag must be set around that call
    // for the constructor's lambda to see it.
    settingByCode_ = true;
    setCurrentWidget(page);
    settingByCode_ = false;
}

std::string TEdit::Text() const { return FromQString(text()); }

void TEdit::SetText(const std::string& text) { SetEditText(this, text); }

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (OnKeyPress) {
        // 0 means no single ASCII character: an arrow key has empty text and "é" is above 0x7F, so
        // both go straight to QLineEdit.
        char key = 0;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            key = 13;
        else if (event->text().size() == 1 && event->text()[0].unicode() < 0x80)
            key = static_cast<char>(event->text()[0].unicode());
        if (key != 0) {
            // The handler may overwrite key, so the original is kept to recognise Enter
            // afterwards: 13 changed to 65 is still swallowed here.
            char seen = key;
            RunHandler([&] { OnKeyPress(key); });
            if (seen == 13 || key == 0) {
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    // The base class goes first, so its own focus-loss work, editingFinished included, is done
    // before OnExit reads the edit.
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        RunHandler(OnExit);
}

namespace {

class TPasswordStyle final : public QProxyStyle {
public:
    explicit TPasswordStyle(char mask) : mask_(mask) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return mask_;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

private:
    char mask_;
};

}  // namespace

void SetPasswordChar(QLineEdit* edit, char mask) {
    auto* style = new TPasswordStyle(mask);
    // setStyle does not take ownership; as a child of the edit, the style is deleted with it.
    style->setParent(edit);
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
}

std::string EditText(const QLineEdit* edit) { return FromQString(edit->text()); }

std::string TrimmedText(const QLineEdit* edit) { return text::Trim(EditText(edit)); }

void SetEditText(QLineEdit* edit, const std::string& text) {
    edit->setText(ToQString(text));
    // Qt leaves the cursor at the end, so a text longer than the edit shows its end.
    edit->setCursorPosition(0);
}

}  // namespace forms
