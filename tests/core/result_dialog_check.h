#pragma once
// The result dialogs read back in-process through the recording application object, and the check that a
// layout builds the controls it describes. The core suite tests the dialogs with it; each provider suite
// tests its own layouts with it.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPointer>
#include <QTabWidget>
#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/bills.h"
#include "core/resultdialog.h"
#include "core/stockindetail.h"
#include "platform/forms/forms.h"
#include "platform/forms/listview.h"
#include "platform/text/text.h"

namespace resultcheck {

using core::TLine;
using core::TResultLayout;

// What a list shows: its items as the rows hold them, and as the tree widget displays them.
struct SeenList {
    std::vector<std::string> columns;
    std::vector<TLine> items;      // caption, then sub-items
    std::vector<TLine> displayed;  // the cells of each row, one per column
    bool checkBoxes = false;
};

// The dialog as the operation left it when it went modal.
struct Seen {
    std::string caption;
    bool hasValueList = false;
    std::vector<std::pair<std::string, std::string>> values;
    std::map<std::string, SeenList> lists;  // by object name
    std::vector<bool> pageVisible;
};

inline SeenList ReadList(const forms::TListView& list) {
    SeenList seen;
    seen.checkBoxes = list.CheckBoxes();
    for (int c = 0; c < list.ColumnCount(); ++c) seen.columns.push_back(list.ColumnCaption(c));
    for (int i = 0; i < list.Count(); ++i) {
        TLine line{list.Item(i).Caption};
        for (const auto& sub : list.Item(i).SubItems) line.push_back(sub);
        seen.items.push_back(line);
    }
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        TLine cells;
        for (int c = 0; c < list.columnCount(); ++c)
            cells.push_back(forms::FromQString(list.topLevelItem(i)->text(c)));
        seen.displayed.push_back(cells);
    }
    return seen;
}

inline Seen Read(forms::TForm& form) {
    Seen seen;
    seen.caption = form.Caption();
    if (auto* values = form.findChild<forms::TValueListEditor*>("ValueListEditor1")) {
        seen.hasValueList = true;
        for (int i = 0; i < values->RowCount(); ++i)
            seen.values.emplace_back(values->Key(i), values->Value(i));
    }
    for (auto* list : form.findChildren<forms::TListView*>())
        seen.lists[list->objectName().toStdString()] = ReadList(*list);
    if (auto* pages = form.findChild<QTabWidget*>("pgcIndex"))
        for (int i = 0; i < pages->count(); ++i) seen.pageVisible.push_back(pages->isTabVisible(i));
    return seen;
}

// Every dialog shown goes into seen_ and is closed at once.
class ResultDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = forms::CurrentApplication();
        forms::SetApplication(&app_);
        app_.onModal = [this](forms::TForm& form) {
            seen_.push_back(Read(form));
            shown_ = &form;
            return forms::mrClose;
        };
    }
    void TearDown() override { forms::SetApplication(previous_); }

    const Seen& Only() {
        EXPECT_EQ(app_.modalRuns, 1);
        if (seen_.empty()) throw std::logic_error("no dialog was shown");
        return seen_.back();
    }

    forms::TRecordingApplication app_{"/tmp/client"};
    forms::TApplication* previous_ = nullptr;
    std::vector<Seen> seen_;
    QPointer<QObject> shown_;
};

// The layout builds the controls it describes: the fixed key column without title row, 80 pixels unless a
// key needs more, the value list height, the columns with their widths (wider only where a title needs it),
// check boxes only where the layout has them.
inline void ExpectLayoutBuilds(const TResultLayout& layout) {
    SCOPED_TRACE(text::ToUtf8(layout.caption));
    core::TForm_StockInDetail form(layout);
    EXPECT_EQ(form.Caption(), layout.caption);
    EXPECT_EQ(form.size(), QSize(701, 397));
    EXPECT_EQ(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint), layout.minimizeButton);
    ASSERT_EQ(form.ValueListEditor1 != nullptr, layout.valueListHeight > 0);
    if (form.ValueListEditor1) {
        auto& values = *form.ValueListEditor1;
        EXPECT_TRUE(values.isHeaderHidden());
        EXPECT_GE(values.columnWidth(0), 80);
        for (int row = 0; row < values.topLevelItemCount(); ++row)
            EXPECT_LE(values.fontMetrics().horizontalAdvance(values.topLevelItem(row)->text(0)),
                      values.columnWidth(0));
        EXPECT_EQ(values.header()->sectionResizeMode(0), QHeaderView::Fixed);
        EXPECT_EQ(values.height(), layout.valueListHeight);
        ASSERT_EQ(values.RowCount(), static_cast<int>(layout.keys.size()));
        for (int row = 0; row < values.RowCount(); ++row) {
            EXPECT_EQ(values.Key(row), layout.keys[row]);
            EXPECT_EQ(values.Value(row), "");
        }
    }
    EXPECT_EQ(form.pgcIndex != nullptr, !layout.pages.empty());
    ASSERT_EQ(form.pageLists.size(), layout.pages.size());
    auto checkColumns = [](const forms::TListView& list, const std::vector<core::TColumn>& columns) {
        ASSERT_EQ(list.ColumnCount(), static_cast<int>(columns.size()));
        for (int c = 0; c < list.ColumnCount(); ++c) {
            EXPECT_EQ(list.ColumnCaption(c), columns[c].caption);
            EXPECT_EQ(list.columnWidth(c), std::max(columns[c].width, list.header()->sectionSizeHint(c)))
                << c;
        }
    };
    for (size_t p = 0; p < layout.pages.size(); ++p) {
        EXPECT_EQ(form.pgcIndex->tabText(static_cast<int>(p)), forms::ToQString(layout.pages[p].caption));
        checkColumns(*form.pageLists[p], layout.pages[p].columns);
        EXPECT_FALSE(form.pageLists[p]->CheckBoxes());
    }
    checkColumns(*form.ListView1, layout.columns);
    EXPECT_EQ(form.ListView1->CheckBoxes(), layout.checkBoxes);
    EXPECT_EQ(form.ListView1->selectionMode(), QAbstractItemView::ExtendedSelection);
}

// What an operation reads a bill's theCause with: core::StockInCause or core::StockOutCause.
using CauseReader = core::TBillCause (*)(const TDataSet&);

// The cause the reader makes of a bill row whose theCause is the text.
inline core::TBillCause CauseOf(CauseReader read, const std::string& theCause) {
    return read(TDataSet({"theCause"}, {{data::TValue::Text(theCause)}}));
}

// The caption an operation sets for each bill kind (theCause, read as the operation reads it), as the dialog
// shows it.
struct CaptionCase {
    std::string theCause;
    std::string caption;
};

inline void ExpectCaptions(const TResultLayout& layout, CauseReader read,
                           const std::vector<CaptionCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(text::ToUtf8(layout.caption + " / " + c.theCause));
        EXPECT_EQ(layout.CaptionFor(CauseOf(read, c.theCause)), c.caption);
    }
}

}  // namespace resultcheck
