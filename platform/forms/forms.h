#pragma once
// The application object through which every message box and modal window of the system goes, and the form
// base class. Three application objects exist: real Qt windows (a GUI client), the console client that prints
// boxes and dialogs, and the tests' recorder.

#include <QDialog>
#include <QString>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/data/data.h"

class QAbstractButton;

namespace forms {

// Message box buttons and icons, and the button pressed, with the values of the Windows API.
enum : int {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
};

// System text (code page) to and from Qt.
QString ToQString(const std::string& ansi);
std::string FromQString(const QString& s);

class TForm;

class WMS_EXPORT TApplication {
public:
    // The client program's file; its folder holds the ini files and WMSLog.
    virtual std::string ExeName() const = 0;
    // A modal box with the Windows button flags; returns the button pressed (IDOK, IDYES, ...).
    virtual int MessageBox(const std::string& text, const std::string& caption, int flags) = 0;
    // The toolkit's plain message box, captioned with the program's title.
    virtual void ShowMessage(const std::string& text) = 0;
    // The default display of an error that reached the event loop.
    virtual void ShowException(const std::exception& error) = 0;
    // Runs the form modally; returns its modal result.
    virtual int ShowModal(TForm& form) = 0;

protected:
    ~TApplication() = default;
};

// The application object this module works with; the plug-ins replace it at Init with the client's.
TApplication* Application();
void SetApplication(TApplication* app);
// The object set with SetApplication, or nullptr while the module's own is in place.
TApplication* CurrentApplication();

// The folder of ExeName, with a trailing "/".
std::string ExeFolder();

class TForm : public QDialog {
    Q_OBJECT
public:
    // Raises when the process has no QApplication (Qt would end the process); so do TGuiApplication's boxes.
    explicit TForm(QWidget* owner = nullptr);

    std::string Caption() const { return FromQString(windowTitle()); }
    void SetCaption(const std::string& caption) { setWindowTitle(ToQString(caption)); }

    int ModalResult() const { return modalResult_; }
    // Setting a result other than mrNone ends a modal run with it, once the current event is handled.
    void SetModalResult(int result);

    // Runs the form through the application object.
    int ShowModal();

    // Called by the application object while a modal run starts and ends.
    void BeginModal() { modalResult_ = mrNone; }

    // A form being shown keeps its size until it is placed (showEvent).
    void setVisible(bool visible) override;

protected:
    // As a form shows, once it is placed, and whenever its contents ask for more room, it grows to its
    // contents' least size (FitContents).
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Grows the form to its contents' least size, never past the free area of its screen from where it
    // stands: a form placed centred grows about its centre, any other to the right and down. It is never
    // made smaller, and the least size it keeps for the user's resizing is what it could be given. A form
    // of fixed size is left as it is.
    void FitContents();

    int modalResult_ = mrNone;
    bool placedCentred_ = false;
};

// A button that sets its form's modal result (see OnClick for one that also has a click handler).
void SetButtonModalResult(QAbstractButton* button, TForm* form, int result);

// What a window frame takes beside a box's title, which is often bold and centred between the frame's icon
// and buttons: a box is at least its bold caption this much wider.
inline constexpr int kBoxTitleRoom = 120;

// Qt windows and QMessageBox, whose buttons say "确定", "取消", "是" and "否".
class TGuiApplication final : public TApplication {
public:
    explicit TGuiApplication(std::string exeName);
    std::string ExeName() const override { return exeName_; }
    int MessageBox(const std::string& text, const std::string& caption, int flags) override;
    void ShowMessage(const std::string& text) override;
    void ShowException(const std::exception& error) override;
    int ShowModal(TForm& form) override;

private:
    std::string exeName_;
};

// Prints every box and dialog as UTF-8 lines: "[caption] text", a dialog as its caption and rows.
class TConsoleApplication final : public TApplication {
public:
    TConsoleApplication(std::string exeName, std::function<void(const std::string&)> print);
    std::string ExeName() const override { return exeName_; }
    int MessageBox(const std::string& text, const std::string& caption, int flags) override;
    void ShowMessage(const std::string& text) override;
    void ShowException(const std::exception& error) override;
    int ShowModal(TForm& form) override;

private:
    std::string exeName_;
    std::function<void(const std::string&)> print_;
};

// The UTF-8 lines that describe a form's contents: its caption, its value rows and list rows. A window of
// pages (a TPageControl directly on the form) is shown, and each page is chosen in turn as the user would
// choose it and described with its controls.
std::vector<std::string> DescribeForm(TForm& form);
// The controls on a page or panel, one line each, in the order they were made.
std::vector<std::string> DescribeControls(const QWidget& root);

// The tests' application object: records every box in order and answers as scripted; a modal form goes to a
// callback that reads or drives it and returns the modal result.
class TRecordingApplication final : public TApplication {
public:
    struct Box {
        std::string text;     // system code page
        std::string caption;  // system code page
        int flags = 0;
        std::string kind;  // "box", "message" or "error"
    };

    explicit TRecordingApplication(std::string exeName) : exeName_(std::move(exeName)) {}
    std::string ExeName() const override { return exeName_; }
    int MessageBox(const std::string& text, const std::string& caption, int flags) override;
    void ShowMessage(const std::string& text) override;
    void ShowException(const std::exception& error) override;
    int ShowModal(TForm& form) override;

    std::vector<Box> boxes;
    // Answers for the next boxes, in order; IDOK (or IDYES for a yes/no box) once they run out.
    std::vector<int> answers;
    std::function<int(TForm&)> onModal;
    int modalRuns = 0;

private:
    std::string exeName_;
};

}  // namespace forms
