#include "platform/forms/forms.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTabWidget>
#include <climits>
#include <stdexcept>

#include "platform/forms/listview.h"
#include "platform/text/text.h"

namespace forms {

QString ToQString(const std::string& ansi) { return QString::fromStdString(text::ToUtf8(ansi)); }

std::string FromQString(const QString& s) { return text::FromUtf8(s.toStdString()); }

namespace {

std::string SelfExeName() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The module's own application object, in place until a client hands over its own.
TApplication* OwnApplication() {
    static TGuiApplication app(SelfExeName());
    return &app;
}

TApplication* current = nullptr;

// Qt ends the whole process when a widget is made without a QApplication; the client gets an error instead.
void RequireWidgets() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw std::logic_error("WMS 接口插件无法显示窗口：客户端程序没有创建 QApplication 对象。");
}

QWidget* CheckedOwner(QWidget* owner) {
    RequireWidgets();
    return owner;
}

}  // namespace

TApplication* Application() { return current ? current : OwnApplication(); }

void SetApplication(TApplication* app) { current = app; }

TApplication* CurrentApplication() { return current; }

std::string ExeFolder() {
    std::string exe = Application()->ExeName();
    size_t slash = exe.find_last_of('/');
    return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
}

TForm::TForm(QWidget* owner) : QDialog(CheckedOwner(owner)) {}

void TForm::SetModalResult(int result) {
    modalResult_ = result;
    if (result != mrNone && isVisible()) done(result);
}

int TForm::ShowModal() { return Application()->ShowModal(*this); }

void SetButtonModalResult(QAbstractButton* button, TForm* form, int result) {
    QObject::connect(button, &QAbstractButton::clicked, form,
                     [form, result] { form->SetModalResult(result); });
}

// ---- GUI ----

TGuiApplication::TGuiApplication(std::string exeName) : exeName_(std::move(exeName)) {}

int TGuiApplication::MessageBox(const std::string& text, const std::string& caption, int flags) {
    RequireWidgets();
    QMessageBox box;
    box.setWindowTitle(ToQString(caption));
    box.setText(ToQString(text));
    switch (flags & 0xF0) {
        case MB_ICONERROR:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONWARNING:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONINFORMATION:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    switch (flags & 0x0F) {
        case MB_OKCANCEL:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MB_YESNO:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MB_YESNOCANCEL:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        default:
            box.setStandardButtons(QMessageBox::Ok);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        case QMessageBox::Cancel:
            return IDCANCEL;
        default:
            return IDOK;
    }
}

void TGuiApplication::ShowMessage(const std::string& text) {
    RequireWidgets();
    QMessageBox::information(nullptr, QString::fromStdString(BaseName(exeName_)), ToQString(text));
}

void TGuiApplication::ShowException(const std::exception& error) {
    RequireWidgets();
    QMessageBox::critical(nullptr, QString::fromStdString(BaseName(exeName_)), ToQString(error.what()));
}

int TGuiApplication::ShowModal(TForm& form) {
    form.BeginModal();
    int result = form.exec();
    return form.ModalResult() != mrNone ? form.ModalResult() : result;
}

// ---- console ----

namespace {

// "[caption] text", a line break inside the text continuing on the next line, indented two spaces.
std::string BoxLine(const std::string& caption, const std::string& text) {
    std::string line = "[" + text::ToUtf8(caption) + "] ";
    for (char c : text::ToUtf8(text)) {
        if (c == '\r') continue;
        line += c;
        if (c == '\n') line += "  ";
    }
    return line;
}

int DefaultAnswer(int flags) {
    int buttons = flags & 0x0F;
    return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
}

}  // namespace

TConsoleApplication::TConsoleApplication(std::string exeName, std::function<void(const std::string&)> print)
    : exeName_(std::move(exeName)), print_(std::move(print)) {}

int TConsoleApplication::MessageBox(const std::string& text, const std::string& caption, int flags) {
    print_(BoxLine(caption, text));
    return DefaultAnswer(flags);
}

void TConsoleApplication::ShowMessage(const std::string& text) { print_(BoxLine(BaseName(exeName_), text)); }

void TConsoleApplication::ShowException(const std::exception& error) {
    print_(BoxLine("Error", error.what()));
}

int TConsoleApplication::ShowModal(TForm& form) {
    form.BeginModal();
    for (const auto& line : DescribeForm(form)) print_(line);
    return mrClose;
}

namespace {

// The tab page that holds a widget: its page control and index, or null outside pages.
std::pair<QTabWidget*, int> PageOf(QWidget* widget, const QWidget* top) {
    for (QWidget* w = widget; w && w != top; w = w->parentWidget()) {
        QWidget* stack = w->parentWidget();
        if (auto* tabs = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr)) {
            int index = tabs->indexOf(w);
            if (index >= 0) return {tabs, index};
        }
    }
    return {nullptr, -1};
}

}  // namespace

// The form may come from another module (a plug-in has its own copy of these classes), so its lists are
// found by class name and read through Qt's own QTreeWidget interface: what the user sees.
std::vector<std::string> DescribeForm(TForm& form) {
    auto utf8 = [](const QString& s) { return s.toStdString(); };
    std::vector<std::string> lines;
    lines.push_back("dialog: " + utf8(form.windowTitle()));
    for (QTreeWidget* tree : form.findChildren<QTreeWidget*>()) {
        if (tree->inherits("forms::TValueListEditor")) {
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = tree->topLevelItem(i);
                lines.push_back("  " + utf8(row->text(0)) + ": " + utf8(row->text(1)));
            }
        } else if (tree->inherits("forms::TListView")) {
            // A list on a page is introduced by the page's tab; a hidden page is not seen, so not printed.
            auto [tabs, page] = PageOf(tree, &form);
            if (tabs) {
                if (!tabs->isTabVisible(page)) continue;
                lines.push_back("  page: " + utf8(tabs->tabText(page)));
            }
            std::string header = "  ";
            for (int c = 0; c < tree->columnCount(); ++c)
                header += (c ? " | " : "") + utf8(tree->headerItem()->text(c));
            lines.push_back(header);
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = tree->topLevelItem(i);
                QVariant check = item->data(0, Qt::CheckStateRole);
                std::string row = "  ";
                if (check.isValid()) row += check.toInt() == Qt::Checked ? "[x] " : "[ ] ";
                for (int c = 0; c < tree->columnCount(); ++c) row += (c ? " | " : "") + utf8(item->text(c));
                lines.push_back(row);
            }
        }
    }
    return lines;
}

// ---- recording ----

int TRecordingApplication::MessageBox(const std::string& text, const std::string& caption, int flags) {
    boxes.push_back({text, caption, flags, "box"});
    if (answers.empty()) return DefaultAnswer(flags);
    int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

void TRecordingApplication::ShowMessage(const std::string& text) {
    boxes.push_back({text, "", 0, "message"});
}

void TRecordingApplication::ShowException(const std::exception& error) {
    boxes.push_back({error.what(), "", 0, "error"});
}

int TRecordingApplication::ShowModal(TForm& form) {
    ++modalRuns;
    form.BeginModal();
    int result = onModal ? onModal(form) : mrCancel;
    return result != mrNone ? result : form.ModalResult();
}

}  // namespace forms
