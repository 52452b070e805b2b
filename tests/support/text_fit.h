#pragma once
// Texts a window cuts: every visible label, button, check box, list title and list cell whose text needs
// more room than its widget or column gives it, measured with the widget's own font, style and margins; a
// wrapped label whose wrap leaves a character on a line of its own; a list column the list does not show
// whole; an edit that shows its text from elsewhere than its start.

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QTextLayout>
#include <QTreeWidget>
#include <algorithm>
#include <string>
#include <vector>

namespace support {

namespace textfit {

inline std::string Name(const QWidget& w) {
    return (w.objectName().isEmpty() ? QString(w.metaObject()->className()) : w.objectName()).toStdString();
}

inline std::string Quoted(const QString& text) { return "\"" + text.toStdString() + "\""; }

// The lines a wrapped text falls into at the width, as the style draws it (word wrap, CJK breaks anywhere).
inline std::vector<QString> WrappedLines(const QString& text, const QFont& font, int width) {
    std::vector<QString> lines;
    for (const QString& paragraph : text.split('\n')) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.push_back(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

// A wrapped line that holds one character, punctuation and blanks aside.
inline bool LoneCharacter(const QString& line) {
    int letters = 0;
    for (QChar c : line)
        if (!c.isSpace() && !c.isPunct()) ++letters;
    return letters == 1;
}

inline void CheckLabel(const QLabel& label, std::vector<std::string>& cuts) {
    const QString text = label.text();
    if (text.isEmpty() || label.textFormat() == Qt::RichText || !label.pixmap().isNull()) return;
    const QRect room =
        label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    const QFontMetrics fm(label.font());
    const QString shown = QString(text).remove('&');
    if (!label.wordWrap()) {
        const QRect need = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, shown);
        if (need.width() > room.width() || need.height() > room.height())
            cuts.push_back(Name(label) + " " + Quoted(text) + " needs " + std::to_string(need.width()) + "x" +
                           std::to_string(need.height()) + ", has " + std::to_string(room.width()) + "x" +
                           std::to_string(room.height()));
        return;
    }
    const std::vector<QString> lines = WrappedLines(shown, label.font(), room.width());
    const int height = static_cast<int>(lines.size()) * fm.lineSpacing();
    if (height > room.height() + fm.leading())
        cuts.push_back(Name(label) + " " + Quoted(text) + " wraps into " + std::to_string(lines.size()) +
                       " lines, room for " + std::to_string(room.height() / fm.lineSpacing()));
    if (lines.size() > 1)
        for (const QString& line : lines)
            if (LoneCharacter(line))
                cuts.push_back(Name(label) + " " + Quoted(text) + " leaves " + Quoted(line) +
                               " on a line of its own (needs " + std::to_string(fm.horizontalAdvance(shown)) +
                               " on one line, has " + std::to_string(room.width()) + ")");
}

inline void CheckButton(const QAbstractButton& button, std::vector<std::string>& cuts) {
    const QString text = QString(button.text()).remove('&');
    if (text.isEmpty()) return;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    QRect room;
    if (auto* push = qobject_cast<const QPushButton*>(&button)) {
        if (push->isFlat()) option.features |= QStyleOptionButton::Flat;
        room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    } else if (qobject_cast<const QCheckBox*>(&button)) {
        room = button.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &button);
    } else if (qobject_cast<const QRadioButton*>(&button)) {
        room = button.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &button);
    } else {
        return;
    }
    const int need = button.fontMetrics().horizontalAdvance(text);
    if (need > room.width())
        cuts.push_back(Name(button) + " " + Quoted(button.text()) + " needs " + std::to_string(need) +
                       ", has " + std::to_string(room.width()));
}

inline void CheckList(const QTreeWidget& list, std::vector<std::string>& cuts) {
    const QHeaderView* header = list.header();
    const int shownWidth = list.viewport()->width();
    for (int c = 0; c < list.columnCount(); ++c) {
        if (list.isColumnHidden(c)) continue;
        const int width = list.columnWidth(c);
        const QString caption = list.headerItem()->text(c);
        // Where the list shows its first column from: a column that ends beyond the view's width is not seen
        // whole.
        const int end = header->sectionPosition(c) + width;
        if (end > shownWidth)
            cuts.push_back(Name(list) + " column " + Quoted(caption) + " ends at " + std::to_string(end) +
                           ", beyond the view's " + std::to_string(shownWidth));
        if (!header->isHidden() && header->sectionSizeHint(c) > width)
            cuts.push_back(Name(list) + " title " + Quoted(caption) + " needs " +
                           std::to_string(header->sectionSizeHint(c)) + ", has " + std::to_string(width));
        for (int r = 0; r < list.topLevelItemCount(); ++r) {
            QTreeWidgetItem* item = list.topLevelItem(r);
            if (item->text(c).isEmpty()) continue;
            const QModelIndex index = list.model()->index(r, c);
            QStyleOptionViewItem option;
            option.initFrom(&list);
            option.font = list.font();
            option.fontMetrics = QFontMetrics(list.font());
            option.showDecorationSelected = true;
            int need = list.itemDelegate()->sizeHint(option, index).width();
            if (c == 0 && list.rootIsDecorated()) need += list.indentation();
            if (need > width)
                cuts.push_back(Name(list) + " cell " + Quoted(item->text(c)) + " under " + Quoted(caption) +
                               " needs " + std::to_string(need) + ", has " + std::to_string(width));
        }
    }
}

}  // namespace textfit

// The visible edits of the window that show their text from elsewhere than its start, as the window paints
// them now: the character at an edit's left edge is not the text's first. Each as its name and text.
inline std::vector<std::string> EditsNotShowingTheirStart(QWidget& window) {
    window.grab();  // paints, which scrolls each edit to where it shows its text from
    std::vector<std::string> scrolled;
    for (QLineEdit* edit : window.findChildren<QLineEdit*>())
        if (edit->isVisible() && !edit->text().isEmpty() &&
            edit->cursorPositionAt(QPoint(0, edit->height() / 2)) != 0)
            scrolled.push_back(textfit::Name(*edit) + " " + textfit::Quoted(edit->text()));
    return scrolled;
}

// Handles the events a change left until none of them changes the window's size: a list whose columns grow
// asks for room through one layout after another, each in an event of its own.
inline void SettleLayouts(QWidget& window) {
    for (int quiet = 0; quiet < 3;) {
        const QSize before = window.size();
        QApplication::processEvents();
        quiet = window.size() == before ? quiet + 1 : 0;
    }
}

// Each cut text of the window as it now stands, described for a failure message; none when all fit.
inline std::vector<std::string> CutTexts(const QWidget& window) {
    std::vector<std::string> cuts;
    auto shown = [&](const QWidget* w) { return w->isVisible() && w->window() == window.window(); };
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (shown(label)) textfit::CheckLabel(*label, cuts);
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (shown(button)) textfit::CheckButton(*button, cuts);
    for (const QTreeWidget* list : window.findChildren<QTreeWidget*>())
        if (shown(list)) textfit::CheckList(*list, cuts);
    return cuts;
}

}  // namespace support
