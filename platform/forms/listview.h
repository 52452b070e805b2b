#pragma once
// The list controls the forms lean on: a report-style list view whose items have a caption and sub-items
// (sub-items beyond the columns are kept), and a key/value list. Both are read-only; a column is at least as
// wide as its title and the texts of its first rows, and the report list asks its window for the room to
// show every column whole as it first fills.

#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

namespace forms {

class TListItem {
public:
    std::string Caption;
    std::vector<std::string> SubItems;
    bool Checked = false;
    void* Data = nullptr;
};

class TListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TListView(QWidget* parent = nullptr);

    void AddColumn(const std::string& caption, int width);
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    const std::string& ColumnCaption(int i) const { return columns_.at(i); }

    void SetCheckBoxes(bool on);
    bool CheckBoxes() const { return checkBoxes_; }

    // Ruled lines between rows and columns; several rows selectable at once.
    void SetGridLines(bool on);
    void SetMultiSelect(bool on);

    // An item that is filled afterwards and shown at the next Refresh.
    TListItem& AddItem();
    // An item shown at once, unchecked.
    TListItem& AddItem(const std::string& caption, std::vector<std::string> subItems);
    // Appends rows in one batch, shown at once: the way to fill a long list.
    void AddItems(std::vector<TListItem> items);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    TListItem& Item(int i) { return items_.at(i); }
    const TListItem& Item(int i) const { return items_.at(i); }
    // The selected row (the first of several), or -1; a current row that is not selected is none.
    int ItemIndex() const;
    // Sets one sub-item of a row and shows it, keeping the selection (sub-items missing before it are empty).
    void SetSubItem(int row, int subItem, const std::string& text);

    // Shows the items as they stand (captions, sub-items, check marks).
    void Refresh();

    // A double click anywhere on the list, on a row or not.
    std::function<void()> OnDblClick;

    // At least the room of every column whole beside a vertical scroll bar, which rows added later may bring:
    // a window laid out around the list opens, or grows as the list first fills, to show them all. Once the
    // event that first filled it is over, the list asks for that room and no more: rows added or changed
    // later that need more make it scroll sideways, and its window keeps its size.
    QSize minimumSizeHint() const override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void ShowItem(const TListItem& item);
    // Widens each column to the cells of rows first to last (exclusive) that need more.
    void FitColumns(int first, int last);
    QTreeWidgetItem* NewRow(const TListItem& item) const;
    // The width of every column whole beside a vertical scroll bar, frame included.
    int ColumnsWidth() const;
    // Rows were shown: the first time, the room asked for is kept once the current event is over.
    void Filled();

    std::vector<std::string> columns_;
    std::vector<TListItem> items_;
    bool checkBoxes_ = false;
    bool filled_ = false;
    int keptWidth_ = -1;  // the width asked for since the first fill; -1 before
};

// Two columns, key and value, without a title row: row 0 is the first key. The key column keeps its width,
// the value column takes the rest.
class TValueListEditor : public QTreeWidget {
    Q_OBJECT
public:
    explicit TValueListEditor(QWidget* parent = nullptr, int keyColumnWidth = 80);

    void AddRow(const std::string& key, const std::string& value);
    // Raises std::out_of_range for a row the list does not have.
    void SetValue(int row, const std::string& value);
    int RowCount() const { return static_cast<int>(rows_.size()); }
    const std::string& Key(int row) const { return rows_.at(row).first; }
    const std::string& Value(int row) const { return rows_.at(row).second; }
    void Clear();

private:
    std::vector<std::pair<std::string, std::string>> rows_;
};

}  // namespace forms
