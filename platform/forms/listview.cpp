#include "platform/forms/listview.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "platform/forms/controls.h"
#include "platform/forms/forms.h"

namespace forms {

namespace {

// Draws each cell as usual, then its right and bottom rule: the grid of a report list. Rows are at least
// minRowHeight high.
class TGridDelegate final : public QStyledItemDelegate {
public:
    explicit TGridDelegate(QObject* parent, int minRowHeight = 0)
        : QStyledItemDelegate(parent), minRowHeight_(minRowHeight) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), minRowHeight_));
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        const QRect& r = option.rect;
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }

private:
    int minRowHeight_;
};

// Rows whose cells widen their columns: more than a window shows at first, so a long list costs no more to
// fill than its first screens.
constexpr int kFittedRows = 200;

// The width a cell needs as the list's delegate draws it: text, check box and margins.
int CellWidth(const QTreeWidget& list, const QModelIndex& index) {
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.font = list.font();
    option.fontMetrics = QFontMetrics(list.font());
    int width = list.itemDelegate()->sizeHint(option, index).width();
    if (index.column() == 0 && list.rootIsDecorated()) width += list.indentation();
    return width;
}

// A column given a width keeps it unless its text needs more.
void Widen(QTreeWidget& list, int column, int width) {
    if (width > list.columnWidth(column)) list.setColumnWidth(column, width);
}

}  // namespace

TListView::TListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setColumnCount(0);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setUniformRowHeights(true);
    // A column that widens asks the window for its room.
    connect(header(), &QHeaderView::sectionResized, this, [this] { updateGeometry(); });
}

int TListView::ColumnsWidth() const {
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < columnCount(); ++c)
        if (!isColumnHidden(c)) width += columnWidth(c);
    return width;
}

QSize TListView::minimumSizeHint() const {
    QSize hint = QTreeWidget::minimumSizeHint();
    hint.setWidth(std::max(hint.width(), keptWidth_ >= 0 ? keptWidth_ : ColumnsWidth()));
    return hint;
}

void TListView::Filled() {
    if (filled_) return;
    filled_ = true;
    // The rest of the event may add rows or set texts that belong to the same fill.
    QMetaObject::invokeMethod(
        this, [this] { keptWidth_ = ColumnsWidth(); }, Qt::QueuedConnection);
}

void TListView::AddColumn(const std::string& caption, int width) {
    columns_.push_back(caption);
    QStringList labels;
    for (const auto& c : columns_) labels << ToQString(c);
    setColumnCount(static_cast<int>(columns_.size()));
    setHeaderLabels(labels);
    const int column = static_cast<int>(columns_.size()) - 1;
    setColumnWidth(column, width);
    Widen(*this, column, header()->sectionSizeHint(column));
}

void TListView::FitColumns(int first, int last) {
    last = std::min(last, kFittedRows);
    for (int row = first; row < last; ++row)
        for (int c = 0; c < columnCount(); ++c)
            if (!topLevelItem(row)->text(c).isEmpty())
                Widen(*this, c, CellWidth(*this, model()->index(row, c)));
}

void TListView::SetCheckBoxes(bool on) {
    checkBoxes_ = on;
    Refresh();
}

void TListView::SetGridLines(bool on) {
    QAbstractItemDelegate* old = itemDelegate();
    setItemDelegate(on ? static_cast<QAbstractItemDelegate*>(new TGridDelegate(this))
                       : new QStyledItemDelegate(this));
    if (old && old->parent() == this) old->deleteLater();
}

void TListView::SetMultiSelect(bool on) {
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

TListItem& TListView::AddItem() {
    items_.emplace_back();
    return items_.back();
}

TListItem& TListView::AddItem(const std::string& caption, std::vector<std::string> subItems) {
    // Items added without a row yet are shown first, so rows and items keep one order.
    if (topLevelItemCount() != Count()) Refresh();
    items_.push_back({caption, std::move(subItems)});
    ShowItem(items_.back());
    return items_.back();
}

void TListView::Clear() {
    items_.clear();
    QTreeWidget::clear();
}

int TListView::ItemIndex() const {
    // Not the view's current row: the view sets one when the list takes the focus, without selecting it, and
    // a click beside the rows leaves it where it was. Only what is shown selected is the user's choice.
    int first = -1;
    for (const QModelIndex& row : selectionModel()->selectedRows())
        if (first < 0 || row.row() < first) first = row.row();
    return first;
}

void TListView::SetSubItem(int row, int subItem, const std::string& text) {
    TListItem& item = items_.at(row);
    if (item.SubItems.size() <= static_cast<size_t>(subItem)) item.SubItems.resize(subItem + 1);
    item.SubItems[subItem] = text;
    if (QTreeWidgetItem* shown = topLevelItem(row); shown && subItem + 1 < columnCount()) {
        shown->setText(subItem + 1, ToQString(text));
        if (row < kFittedRows) Widen(*this, subItem + 1, CellWidth(*this, model()->index(row, subItem + 1)));
    }
}

QTreeWidgetItem* TListView::NewRow(const TListItem& item) const {
    auto* row = new QTreeWidgetItem;
    row->setText(0, ToQString(item.Caption));
    for (size_t i = 0; i < item.SubItems.size() && static_cast<int>(i) + 1 < columnCount(); ++i)
        row->setText(static_cast<int>(i) + 1, ToQString(item.SubItems[i]));
    if (checkBoxes_) row->setCheckState(0, item.Checked ? Qt::Checked : Qt::Unchecked);
    return row;
}

void TListView::ShowItem(const TListItem& item) {
    addTopLevelItem(NewRow(item));
    const int row = topLevelItemCount() - 1;
    FitColumns(row, row + 1);
    Filled();
}

void TListView::AddItems(std::vector<TListItem> items) {
    if (topLevelItemCount() != Count()) Refresh();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(items.size()));
    for (const auto& item : items) rows.append(NewRow(item));
    items_.insert(items_.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    setUpdatesEnabled(false);
    const int first = topLevelItemCount();
    addTopLevelItems(rows);
    FitColumns(first, topLevelItemCount());
    setUpdatesEnabled(true);
    Filled();
}

void TListView::Refresh() {
    QTreeWidget::clear();
    for (const auto& item : items_) ShowItem(item);
}

void TListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    RunHandler(OnDblClick);
}

TValueListEditor::TValueListEditor(QWidget* parent, int keyColumnWidth) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setColumnCount(2);
    setHeaderHidden(true);
    setColumnWidth(0, keyColumnWidth);
    header()->setSectionResizeMode(0, QHeaderView::Fixed);
    header()->setStretchLastSection(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    // Rows as high as those of a grid's default row.
    setItemDelegate(new TGridDelegate(this, 18));
}

void TValueListEditor::AddRow(const std::string& key, const std::string& value) {
    rows_.emplace_back(key, value);
    auto* row = new QTreeWidgetItem(this);
    row->setText(0, ToQString(key));
    row->setText(1, ToQString(value));
    Widen(*this, 0, CellWidth(*this, model()->index(topLevelItemCount() - 1, 0)));
}

void TValueListEditor::SetValue(int row, const std::string& value) {
    rows_.at(row).second = value;
    if (QTreeWidgetItem* item = topLevelItem(row)) item->setText(1, ToQString(value));
}

void TValueListEditor::Clear() {
    rows_.clear();
    QTreeWidget::clear();
}

}  // namespace forms
