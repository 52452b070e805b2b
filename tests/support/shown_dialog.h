#pragma once
// Every result dialog as it stood when it went modal, read through Qt alone.

#include <QTreeWidget>
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace support {

using Rows = std::vector<std::vector<std::string>>;

// A result dialog read through Qt alone: its controls are the plug-in's own classes, which a qobject_cast of
// this program does not know, so they are found by name and read as the tree widgets they are.
struct ShownDialog {
    std::string caption;
    Rows values;  // key and value of each row of ValueListEditor1
    std::vector<std::string> columns;
    Rows rows;  // the cells of each row of ListView1, one per column
};

inline Rows TreeRows(const QTreeWidget& tree) {
    Rows rows;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        std::vector<std::string> cells;
        for (int c = 0; c < tree.columnCount(); ++c)
            cells.push_back(forms::FromQString(tree.topLevelItem(i)->text(c)));
        rows.push_back(cells);
    }
    return rows;
}

inline ShownDialog ReadDialog(const QWidget& form) {
    ShownDialog shown;
    shown.caption = forms::FromQString(form.windowTitle());
    if (auto* values = form.findChild<QTreeWidget*>("ValueListEditor1")) shown.values = TreeRows(*values);
    if (auto* list = form.findChild<QTreeWidget*>("ListView1")) {
        for (int c = 0; c < list->columnCount(); ++c)
            shown.columns.push_back(forms::FromQString(list->headerItem()->text(c)));
        shown.rows = TreeRows(*list);
    }
    return shown;
}

// The value column of a dialog's value rows.
inline std::vector<std::string> Values(const ShownDialog& dialog) {
    std::vector<std::string> out;
    for (const auto& row : dialog.values) out.push_back(row.at(1));
    return out;
}

}  // namespace support
