#include "platform/forms/listview.h"

#include <QHeaderView>

#include "platform/forms/forms.h"

namespace forms {

TListView::TListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setColumnCount(0);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
}

void TListView::AddColumn(const std::string& caption, int width) {
    columns_.push_back(caption);
    QStringList labels;
    for (const auto& c : columns_) labels << ToQString(c);
    setColumnCount(static_cast<int>(columns_.size()));
    setHeaderLabels(labels);
    setColumnWidth(static_cast<int>(columns_.size()) - 1, width);
}

void TListView::SetCheckBoxes(bool on) {
    checkBoxes_ = on;
    Refresh();
}

TListItem& TListView::AddItem() {
    items_.emplace_back();
    return items_.back();
}

void TListView::Clear() {
    items_.clear();
    QTreeWidget::clear();
}

int TListView::ItemIndex() const {
    QTreeWidgetItem* item = currentItem();
    return item ? indexOfTopLevelItem(item) : -1;
}

void TListView::SetItemIndex(int i) {
    if (i >= 0 && i < topLevelItemCount())
        setCurrentItem(topLevelItem(i));
    else
        setCurrentItem(nullptr);
}

void TListView::Refresh() {
    QTreeWidget::clear();
    for (const auto& item : items_) {
        auto* row = new QTreeWidgetItem(this);
        row->setText(0, ToQString(item.Caption));
        for (size_t i = 0; i < item.SubItems.size() && static_cast<int>(i) + 1 < columnCount(); ++i)
            row->setText(static_cast<int>(i) + 1, ToQString(item.SubItems[i]));
        if (checkBoxes_) row->setCheckState(0, item.Checked ? Qt::Checked : Qt::Unchecked);
    }
}

void TListView::ReadChecks() {
    if (!checkBoxes_) return;
    for (int i = 0; i < topLevelItemCount() && i < Count(); ++i)
        items_[i].Checked = topLevelItem(i)->checkState(0) == Qt::Checked;
}

TValueListEditor::TValueListEditor(QWidget* parent, int keyColumnWidth) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setColumnCount(2);
    setHeaderHidden(true);
    setColumnWidth(0, keyColumnWidth);
    header()->setSectionResizeMode(0, QHeaderView::Fixed);
}

void TValueListEditor::AddRow(const std::string& key, const std::string& value) {
    rows_.emplace_back(key, value);
    auto* row = new QTreeWidgetItem(this);
    row->setText(0, ToQString(key));
    row->setText(1, ToQString(value));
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
