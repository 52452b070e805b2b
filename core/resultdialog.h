#pragma once
// The small read-only dialogs in which the status and track queries show their result: header values as key
// and value rows, the result lines as rows of a report list. Every plug-in brings its own layout for them
// (captions, keys, columns, pages) as data; the dialog classes are the same for all.

#include <QFrame>
#include <QTabWidget>
#include <string>
#include <utility>
#include <vector>

#include "core/bills.h"
#include "platform/forms/forms.h"
#include "platform/forms/listview.h"

namespace core {

struct TColumn {
    std::string caption{};
    int width = 0;
};

// A page of the page control above ListView1, holding one list.
struct TPageLayout {
    std::string name{};      // the page control's page: "ts1"
    std::string caption{};   // its tab text
    std::string listName{};  // the list on it: "lvStatus"
    std::vector<TColumn> columns{};
};

struct TResultLayout {
    std::string caption{};  // shown until the operation sets its own
    // The caption an operation sets, by the kind of the bill's cause; otherCaption for any other kind.
    std::vector<std::pair<TBillCause::TKind, std::string>> captions{};
    std::string otherCaption{};
    int valueListHeight = 0;          // 0: the form has no ValueListEditor1
    std::vector<std::string> keys{};  // the value rows, row 0 first
    int pagesHeight = 0;
    std::vector<TPageLayout> pages{};  // none: the form has no page control
    std::vector<TColumn> columns{};    // ListView1
    bool checkBoxes = false;           // on ListView1 only; nothing reads them
    bool minimizeButton = true;

    const std::string& CaptionFor(const TBillCause& cause) const;
};

// The stock-in result layout most providers share, given its value rows and columns: caption
// "采购入库单明细", the captions of the client's receipt kinds (purchase, return and transfer receipts),
// "其它入库查询" for any other kind, and check boxes on the list.
TResultLayout StockInResultLayout(int valueListHeight, std::vector<std::string> keys,
                                  std::vector<TColumn> columns);
// The same for stock-outs: "采购退货单明细", the purchase return and sales kinds, "其它出库查询".
TResultLayout StockOutResultLayout(int valueListHeight, std::vector<std::string> keys,
                                   std::vector<TColumn> columns);

// One list row: its caption, then the sub-items in column order. An empty line is no row.
using TLine = std::vector<std::string>;

struct TPageContent {
    bool visible = true;
    std::vector<TLine> lines{};
};

// What an operation writes into a result dialog.
struct TResultContent {
    std::string caption{};
    std::vector<std::string> values{};  // into the value rows from row 0; rows not given stay empty
    std::vector<TLine> lines{};         // ListView1, in result order
    std::vector<TPageContent> pages{};  // the page lists, page by page; pages not given stay as they are
};

// The controls every result dialog is made of, created from a layout: the panel pnl1 filling the form, in it
// from the top ValueListEditor1, the page control pgcIndex and ListView1 filling the rest.
class TResultForm : public forms::TForm {
    Q_OBJECT
public:
    TResultForm(const TResultLayout& layout, QWidget* owner);

    // Writes a value row; raises std::out_of_range for a row the layout does not have.
    void SetValue(int row, const std::string& value);
    // Adds a row to a list; an empty line adds none.
    static void AddLine(forms::TListView& list, const TLine& line);
    // The fill pattern: caption, value rows, then each list emptied and filled in order.
    void Fill(const TResultContent& content);

    QFrame* pnl1 = nullptr;
    forms::TValueListEditor* ValueListEditor1 = nullptr;  // null when the layout has no value rows
    QTabWidget* pgcIndex = nullptr;                       // null when the layout has no pages
    std::vector<QWidget*> pages;                          // the pages of pgcIndex
    std::vector<forms::TListView*> pageLists;             // the list on each page
    forms::TListView* ListView1 = nullptr;
};

// Creates the dialog without owner, lets fill write into it, shows it modally and frees it on every way out,
// also when filling or showing raises. Returns the modal result.
template <class Form, class Fill>
int ShowResultDialog(const TResultLayout& layout, Fill&& fill) {
    Form form(layout);
    fill(form);
    return form.ShowModal();
}

}  // namespace core
