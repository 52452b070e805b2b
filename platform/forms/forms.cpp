#include "platform/forms/forms.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpacerItem>
#include <QTabWidget>
#include <algorithm>
#include <climits>
#include <map>
#include <stdexcept>

#include "platform/forms/controls.h"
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

namespace {

// The extent a window may take along one axis of its screen's free area, from where it stands (start and
// extent, frame included): up to the area's end, or, growing about its centre, twice the centre's distance
// to the nearer end.
int RoomAlong(int start, int extent, int freeStart, int freeExtent, bool aboutCentre) {
    const int freeEnd = freeStart + freeExtent;
    if (!aboutCentre) return freeEnd - start;
    const int twiceCentre = 2 * start + extent;
    return std::min(twiceCentre - 2 * freeStart, 2 * freeEnd - twiceCentre);
}

}  // namespace

void TForm::setVisible(bool visible) {
    // Qt would set the least size of the contents as the form's own while showing it, growing it to the
    // right and down before it is placed; until showEvent places it, it keeps the size it has.
    if (visible && !isVisible() && layout() && minimumSize() != maximumSize())
        setMinimumSize(layout()->totalMinimumSize().boundedTo(size()));
    QDialog::setVisible(visible);
}

void TForm::showEvent(QShowEvent* event) {
    // QDialog centres a form that was not moved (on its owner, else on its screen) as it is shown.
    const bool centring = !event->spontaneous() && !testAttribute(Qt::WA_Moved);
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    placedCentred_ = centring;
    FitContents();
}

bool TForm::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::LayoutRequest && isVisible()) FitContents();
    return handled;
}

void TForm::FitContents() {
    QLayout* contents = layout();
    if (!contents || minimumSize() == maximumSize()) return;
    const QRect free = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    const QSize border = frame.size() - size();
    const QSize room(
        RoomAlong(frame.x(), frame.width(), free.x(), free.width(), placedCentred_) - border.width(),
        RoomAlong(frame.y(), frame.height(), free.y(), free.height(), placedCentred_) - border.height());
    // A form standing partly outside the free area keeps at least the size it has.
    const QSize least = contents->totalMinimumSize().boundedTo(room.expandedTo(size()));
    const QSize grown = size().expandedTo(least);
    if (grown != size()) {
        if (placedCentred_) {
            move(frame.x() - (grown.width() - width()) / 2, frame.y() - (grown.height() - height()) / 2);
            // Still where Qt put it, as QDialog leaves a form it has centred: shown again, it is centred
            // again.
            setAttribute(Qt::WA_Moved, false);
        }
        resize(grown);
    }
    setMinimumSize(least);
}

void TForm::SetModalResult(int result) {
    modalResult_ = result;
    // The run ends once the event that set the result is handled, so the rest of a click handler still runs
    // and may set the result back to mrNone.
    if (result != mrNone && isVisible())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (modalResult_ != mrNone && isVisible()) done(modalResult_);
            },
            Qt::QueuedConnection);
}

int TForm::ShowModal() { return Application()->ShowModal(*this); }

void SetButtonModalResult(QAbstractButton* button, TForm* form, int result) { OnClick(button, form, result); }

// ---- GUI ----

TGuiApplication::TGuiApplication(std::string exeName) : exeName_(std::move(exeName)) {}

namespace {

// A box as the client's Chinese desktop shows it: its buttons in Chinese whatever translation Qt has, and
// wide enough for its caption, which the window frame would otherwise cut down to "…".
int RunBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
           QMessageBox::StandardButtons buttons) {
    RequireWidgets();
    QMessageBox box(icon, caption, text, buttons);
    const std::pair<QMessageBox::StandardButton, const char*> kTexts[] = {{QMessageBox::Ok, "确定"},
                                                                          {QMessageBox::Cancel, "取消"},
                                                                          {QMessageBox::Yes, "是"},
                                                                          {QMessageBox::No, "否"}};
    for (const auto& [button, label] : kTexts)
        if (QAbstractButton* shown = box.button(button)) shown->setText(ToQString(label));
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kBoxTitleRoom;
    // QMessageBox sets its own size when shown; a spacer across its grid is what that size keeps.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box.exec();
}

}  // namespace

int TGuiApplication::MessageBox(const std::string& text, const std::string& caption, int flags) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (flags & 0xF0) {
        case MB_ICONERROR:
            icon = QMessageBox::Critical;
            break;
        case MB_ICONQUESTION:
            icon = QMessageBox::Question;
            break;
        case MB_ICONWARNING:
            icon = QMessageBox::Warning;
            break;
        case MB_ICONINFORMATION:
            icon = QMessageBox::Information;
            break;
        default:
            break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (flags & 0x0F) {
        case MB_OKCANCEL:
            buttons = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case MB_YESNO:
            buttons = QMessageBox::Yes | QMessageBox::No;
            break;
        case MB_YESNOCANCEL:
            buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
        default:
            break;
    }
    switch (RunBox(icon, ToQString(caption), ToQString(text), buttons)) {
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
    RunBox(QMessageBox::Information, QString::fromStdString(BaseName(exeName_)), ToQString(text),
           QMessageBox::Ok);
}

void TGuiApplication::ShowException(const std::exception& error) {
    RunBox(QMessageBox::Critical, QString::fromStdString(BaseName(exeName_)), ToQString(error.what()),
           QMessageBox::Ok);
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

std::string Utf8(const QString& s) { return s.toStdString(); }

// A list's title row and its rows as the user sees them, check marks included.
void DescribeList(const QTreeWidget& tree, const std::string& indent, std::vector<std::string>& lines) {
    std::string header = indent;
    for (int c = 0; c < tree.columnCount(); ++c)
        header += (c ? " | " : "") + Utf8(tree.headerItem()->text(c));
    lines.push_back(header);
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree.topLevelItem(i);
        QVariant check = item->data(0, Qt::CheckStateRole);
        std::string row = indent;
        if (check.isValid()) row += check.toInt() == Qt::Checked ? "[x] " : "[ ] ";
        for (int c = 0; c < tree.columnCount(); ++c) row += (c ? " | " : "") + Utf8(item->text(c));
        lines.push_back(row);
    }
}

// The controls below parent in the order they were made: group boxes with their contents indented, labels,
// edits and combo boxes after the label that stands for them ("label [text]", a password as its stars),
// check boxes, buttons and lists.
void DescribeControls(const QWidget& parent, const std::map<const QWidget*, QString>& labelOf,
                      const std::string& indent, std::vector<std::string>& lines) {
    for (QObject* child : parent.children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isHidden() || !IsDescribed(w)) continue;
        // A control is named as the user knows it: by the label beside it, else by its accessible name; an
        // object name is the program's, never shown.
        auto labelled = [&](const QString& value) {
            auto label = labelOf.find(w);
            const QString name = label != labelOf.end() ? label->second : w->accessibleName();
            lines.push_back(indent + (name.isEmpty() ? "" : Utf8(name) + " ") + "[" + Utf8(value) + "]");
        };
        if (w->inherits("forms::TListView")) {
            DescribeList(*static_cast<QTreeWidget*>(w), indent, lines);
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            lines.push_back(indent + "[" + Utf8(box->title().trimmed()) + "]");
            DescribeControls(*box, labelOf, indent + "  ", lines);
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->buddy()) lines.push_back(indent + Utf8(label->text()));
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            labelled(edit->displayText());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            labelled(combo->currentText());
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            lines.push_back(indent + (check->isChecked() ? "[x] " : "[ ] ") + Utf8(check->text()));
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            lines.push_back(indent + "(" + Utf8(button->text()) + ")");
        } else {
            DescribeControls(*w, labelOf, indent, lines);
        }
    }
}

}  // namespace

std::vector<std::string> DescribeControls(const QWidget& root) {
    std::map<const QWidget*, QString> labelOf;
    for (QLabel* label : root.findChildren<QLabel*>())
        if (label->buddy()) labelOf[label->buddy()] = label->text();
    std::vector<std::string> lines;
    DescribeControls(root, labelOf, "  ", lines);
    return lines;
}

// A window of pages is seen page by page: shown, then each page chosen as the user would choose it, so
// that the page events run, and described as it then stands.
std::vector<std::string> DescribePages(TForm& form, QTabWidget& pages) {
    std::vector<std::string> lines{"window: " + Utf8(form.windowTitle())};
    form.show();
    QApplication::processEvents();
    for (int i = 0; i < pages.count(); ++i) {
        pages.setCurrentIndex(i);
        QApplication::processEvents();
        lines.push_back("page: " + Utf8(pages.tabText(i)));
        for (auto& line : DescribeControls(*pages.widget(i))) lines.push_back(std::move(line));
    }
    form.hide();
    return lines;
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
    for (QTabWidget* pages : form.findChildren<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (pages->inherits("forms::TPageControl")) return DescribePages(form, *pages);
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
            DescribeList(*tree, "  ", lines);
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
