/*
 * Builds a result dialog from a layout description and fills it from a content record. The layout
 * decides which parts exist: an optional block of key and value rows, optional tabbed lists, and a
 * main list that is present in every case. The constructor creates them in layout order, and Fill
 * later addresses rows and pages by that same position, so content must be prepared for the layout
 * the form was built with. Fill can be called again, as it clears each list before adding lines.
 */
#include "core/resultdialog.h"

#include <QFont>
#include <QHeaderView>
#include <QVBoxLayout>
#include <stdexcept>

namespace core {

const std::string& TResultLayout::CaptionFor(const TBillCause& cause) const {
    // Binding by reference matters: the returned text lives in the layout, and a copied pair would
    // leave the caller with a dangling reference. The first matching cause wins.
    for (const auto& [kind, text] : captions)
        if (cause == kind) return text;
    return otherCaption;
}

TResultLayout StockInResultLayout(int valueListHeight, std::vector<std::string> keys,
                                  std::vector<TColumn> columns) {
    return {
        .caption = "采购入库单明细",
        .captions = {{TBillCause::PurchaseReceipt, "采购入库查询"},
                     {TBillCause::ReturnReceipt, "退货入库查询"},
                     {TBillCause::TransferReceipt, "调拨入库查询"}},
        .otherCaption = "其它入库查询",
        .valueListHeight = valueListHeight,
        .keys = std::move(keys),
        .columns = std::move(columns),
        .checkBoxes = true,
    };
}

TResultLayout StockOutResultLayout(int valueListHeight, std::vector<std::string> keys,
                                   std::vector<TColumn> columns) {
    // Starts from the stock-in layout to take over the height, keys, columns and check boxes. The
    // caption list is then replaced whole, so no receipt cause remains in it and those fall to
    // otherCaption.
    TResultLayout layout = StockInResultLayout(valueListHeight, std::move(keys), std::move(columns));
    layout.caption = "采购退货单明细";
    layout.captions = {{TBillCause::PurchaseReturn, "采购退货查询"},
                       {TBillCause::SalesStockOut, "销售出库查询"}};
    layout.otherCaption = "其它出库查询";
    return layout;
}

namespace {

forms::TListView* NewList(QWidget* parent, const char* name, const std::vector<TColumn>& columns,
                          bool checkBoxes) {
    auto* list = new forms::TListView(parent);
    list->setObjectName(name);
    QFont font("MS Sans Serif");
    font.setPixelSize(12);
    list->setFont(font);
    list->SetGridLines(true);
    list->SetMultiSelect(true);
    list->SetCheckBoxes(checkBoxes);
    // The columns keep the widths they are given, as in a report list.
    list->header()->setStretchLastSection(false);
    // List columns follow the order of the vector, which is also the order the cells of a line
    // must have.
    for (const auto& column : columns) list->AddColumn(column.caption, column.width);
    return list;
}

}  // namespace

TResultForm::TResultForm(const TResultLayout& layout, QWidget* owner) : forms::TForm(owner) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    if (layout.minimizeButton) flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    QFont font("Tahoma");
    font.setPixelSize(11);
    setFont(font);
    resize(701, 397);
    SetCaption(layout.caption);

    auto* formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    pnl1 = new QFrame(this);
    pnl1->setObjectName("pnl1");
    pnl1->setFrameShape(QFrame::NoFrame);
    formLayout->addWidget(pnl1);
    auto* panelLayout = new QVBoxLayout(pnl1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);

    // With a height of 0 no editor is made, and SetValue then refuses every row.
    if (layout.valueListHeight > 0) {
        ValueListEditor1 = new forms::TValueListEditor(pnl1, 80);
        ValueListEditor1->setObjectName("ValueListEditor1");
        ValueListEditor1->setFixedHeight(layout.valueListHeight);
        QPalette palette = ValueListEditor1->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        ValueListEditor1->setPalette(palette);
        // Rows are added in key order with empty values, so the value at index 2 later belongs to
        // the key at index 2.
        for (const auto& key : layout.keys) ValueListEditor1->AddRow(key, "");
        panelLayout->addWidget(ValueListEditor1);
    }
    if (!layout.pages.empty()) {
        pgcIndex = new QTabWidget(pnl1);
        pgcIndex->setObjectName("pgcIndex");
        pgcIndex->setFixedHeight(layout.pagesHeight);
        for (const auto& page : layout.pages) {
            // Created without a parent because addTab hands the sheet to the tab widget, which
            // then owns it.
            auto* sheet = new QWidget;
            sheet->setObjectName(QString::fromStdString(page.name));
            auto* sheetLayout = new QVBoxLayout(sheet);
            sheetLayout->setContentsMargins(0, 0, 0, 0);
            auto* list = NewList(sheet, page.listName.c_str(), page.columns, false);
            sheetLayout->addWidget(list);
            pgcIndex->addTab(sheet, forms::ToQString(page.caption));
            pages.push_back(sheet);
            // Tabs, pages and pageLists grow together, so one index means the same page in all
            // three; Fill depends on this.
            pageLists.push_back(list);
        }
        pgcIndex->setCurrentIndex(0);
        panelLayout->addWidget(pgcIndex);
    }
    ListView1 = NewList(pnl1, "ListView1", layout.columns, layout.checkBoxes);
    // The stretch gives the main list all height left over by the fixed-height parts above, also
    // when the window is enlarged.
    panelLayout->addWidget(ListView1, 1);
}

void TResultForm::SetValue(int row, const std::string& value) {
    if (!ValueListEditor1) throw std::out_of_range("result dialog without value rows");
    ValueListEditor1->SetValue(row, value);
}

void TResultForm::AddLine(forms::TListView& list, const TLine& line) {
    // An empty line has no front() to read and would make the range below invalid, so it adds no
    // row.
    if (line.empty()) return;
    // The first cell becomes the item and the rest its further columns: {"A", "B", "C"} gives item
    // A with B and C.
    list.AddItem(line.front(), TLine(line.begin() + 1, line.end()));
}

void TResultForm::Fill(const TResultContent& content) {
    SetCaption(content.caption);
    // Rows beyond the given values keep their earlier text, so a repeated Fill should supply a
    // value for each key.
    for (size_t row = 0; row < content.values.size(); ++row)
        SetValue(static_cast<int>(row), content.values[row]);
    for (size_t i = 0; i < content.pages.size(); ++i) {
        // Checked before the page is touched. With two page lists and three content pages, the
        // first two are filled, then this throws and the main list keeps its old lines.
        if (i >= pageLists.size()) throw std::out_of_range("result dialog without that page");
        // Hiding affects only the tab; the list of a hidden page is still cleared and filled.
        pgcIndex->setTabVisible(static_cast<int>(i), content.pages[i].visible);
        pageLists[i]->Clear();
        for (const auto& line : content.pages[i].lines) AddLine(*pageLists[i], line);
    }
    ListView1->Clear();
    for (const auto& line : content.lines) AddLine(*ListView1, line);
}

}  // namespace core
