#pragma once
// The events the forms lean on that Qt gives otherwise or not at all: a click that first copies the button's
// modal result to its form, a page control whose change event fires for the user's changes only, a tab
// sheet's show event, and an edit's key-press and exit events. Every handler runs guarded: an error that
// leaves it is shown through the application object, never passed into Qt's event loop.

#include <QLineEdit>
#include <QTabWidget>
#include <functional>
#include <string>

class QAbstractButton;
class QLabel;

namespace forms {

class TForm;

// Runs an event handler; an error it raises goes to the application object's error display, but a text a
// request document cannot carry (xml::EForbiddenText) is a refusal in a "提示" box.
void RunHandler(const std::function<void()>& handler);

// A click on the button sets the form's modal result to modalResult (when it is not mrNone), then runs the
// handler, which may set it back to mrNone; a modal run ends after the click when the result is still set.
void OnClick(QAbstractButton* button, TForm* form, int modalResult, std::function<void()> handler = {});

// Focuses the control when it can take the focus: shown and enabled.
void FocusIfCan(QWidget* control);

// A label of a form: text in the system code page, optionally red, with the pixel size of its font (0: the
// form's). A buddy names the control the label stands for; form descriptions print them together.
QLabel* NewLabel(QWidget* parent, const std::string& text, QWidget* buddy = nullptr, bool red = false,
                 int pixelSize = 0);
// A mark the form descriptions leave out (the red "*" beside a required edit).
void SetNotDescribed(QWidget* control);
bool IsDescribed(const QWidget* control);

// A page of a TPageControl. Its show event fires each time it becomes the visible page.
class TTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TTabSheet(QWidget* parent = nullptr) : QWidget(parent) {}
    std::function<void()> OnShow;

protected:
    void showEvent(QShowEvent* event) override;
};

class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

    // A new page, named and captioned, at the end.
    TTabSheet* AddPage(const char* name, const std::string& caption);
    QWidget* ActivePage() const { return currentWidget(); }
    // Sets the page from code: the change event does not fire (the page's show event does).
    void SetActivePage(QWidget* page);

    // Fires after the user has chosen another page (a tab clicked, or setCurrentIndex from outside).
    std::function<void()> OnChange;

private:
    bool settingByCode_ = false;
};

// An edit with the key-press event (Enter comes as 13; a handler that sets the key to 0 eats it, and an
// Enter seen by the handler never presses the dialog's default button) and the exit event (the focus
// moved to another control of the form; not a switch of windows or an opening popup).
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

    std::string Text() const;
    void SetText(const std::string& text);

    std::function<void(char& key)> OnKeyPress;
    std::function<void()> OnExit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// Masks the edit: each character shows as mask.
void SetPasswordChar(QLineEdit* edit, char mask);

// The edit's text in the system code page, and with leading and trailing blanks removed.
std::string EditText(const QLineEdit* edit);
std::string TrimmedText(const QLineEdit* edit);
// The program's text into an edit (TEdit::SetText too): shown from its start, the cursor before it.
void SetEditText(QLineEdit* edit, const std::string& text);

}  // namespace forms
