// The goods page of the HT settings window: the goods registered with the HT service, read page by page
// through the client, with their upload and their stock at HT.

#include <QFrame>
#include <QHBoxLayout>
#include <pugixml.hpp>
#include <utility>
#include <vector>

#include "core/bills.h"
#include "core/columns.h"
#include "core/debuglog.h"
#include "core/goodsdialog.h"
#include "core/hostcommand.h"
#include "core/hostlink.h"
#include "core/query.h"
#include "ht/creategoods.h"
#include "ht/getproductinventory.h"
#include "ht/wmsinfo.h"
#include "platform/text/text.h"
#include "platform/xml/xml.h"

namespace ht {
namespace {

// A button that never takes Enter for itself.
QPushButton* NewButton(QWidget* parent, const char* name, const char* caption) {
    // With autoDefault on, a Qt push button in a dialog can become the one Enter presses.
    QPushButton* button = core::NewButton(parent, name, caption);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// Runs once before any load: RefreshGoodsList and LoadGoodsPage write to StatusBar1, Label5 and
// lvGoods without testing them. AddGoodsPage has to come first, since the rest works on btnSearch,
// ComboBox1, edtSkuCode and lvGoods. The order of the modes is a rule too: btnSearchClick uses
// positions 0 to 2 as an index into its column names, and ComboBox1Select takes position 3 as
// "show all".
void TfrmWMSHTInfo::BuildGoodsPage() {
    core::TSearchPage page =
        AddGoodsPage("ts2", "商品列表",
                     {.modes = {"按商品代码查询", "按商品名称查询", "按商品条码查询", "显示全部"},
                      .columns = {{"商品代码", 100}, {"商品名称", 150}, {"简称", 100}, {"条码", 150}}});
    ts2 = page.page;
    QWidget* top = btnSearch->parentWidget();
    top->setObjectName("Panel2");
    cbbType = new QComboBox(top);
    cbbType->setObjectName("cbbType");
    cbbType->setAccessibleName("match type");
    // btnSearchClick switches on the position in this list, so a new or moved entry needs its case
    // there.
    for (const char* type : {"左模糊", "右模糊", "全模糊", "全匹配"})
        cbbType->addItem(forms::ToQString(type));
    // Inserting at the button's own index puts the box directly before it and moves the button one
    // place on.
    page.bar->insertWidget(page.bar->indexOf(btnSearch), cbbType);
    btn1 = NewButton(top, "btn1", "批量上传");
    page.bar->insertWidget(page.bar->indexOf(btnAddGoods), btn1);
    // Buttons as wide as their captions, so the keyword keeps its room in the window's width; raised in
    // panel order, so a description of the page lists the controls as they stand.
    edtSkuCode->setMinimumWidth(140);
    for (QPushButton* button : {btnSearch, btn1, btnAddGoods, btnModGoods, btnExport}) {
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + 24);
        button->raise();
    }

    // The context menu's only entry is hidden; the menu opens only once an entry is shown.
    pmMenu = new QMenu(lvGoods);
    pmMenu->setObjectName("pmMenu");
    mGetStock = pmMenu->addAction(forms::ToQString("查看商品库存"));
    mGetStock->setObjectName("mGetStock");
    mGetStock->setVisible(false);
    // Qt emits customContextMenuRequested only under this policy.
    lvGoods->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the signal gives the point in viewport coordinates, so it is mapped from
    // the viewport; mapping from lvGoods itself would be off by the header's height.
    connect(lvGoods, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (mGetStock->isVisible()) pmMenu->popup(lvGoods->viewport()->mapToGlobal(at));
    });
    connect(mGetStock, &QAction::triggered, this,
            [this] { forms::RunHandler([this] { mGetStockClick(); }); });

    auto* bottom = new QWidget(ts2);
    bottom->setObjectName("Panel3");
    auto* status = new QHBoxLayout(bottom);
    status->setContentsMargins(2, 2, 2, 2);
    StatusBar1 = new QLabel(bottom);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setFrameShape(QFrame::Panel);
    StatusBar1->setFrameShadow(QFrame::Sunken);
    // The stretch of 1 gives the total's label the spare width, which keeps the pager at its own
    // size beside it.
    status->addWidget(StatusBar1, 1);
    BuildGoodsPager(bottom, status);
    page.layout->addWidget(bottom);

    forms::OnClick(btnSearch, this, forms::mrNone, [this] { btnSearchClick(); });
    forms::OnClick(btn1, this, forms::mrNone, [this] { btn1Click(); });
    forms::OnClick(btnAddGoods, this, forms::mrNone, [this] { btnAddGoodsClick(); });
    forms::OnClick(btnModGoods, this, forms::mrNone, [this] { btnModGoodsClick(); });
    forms::OnClick(btnExport, this, forms::mrNone, [this] { btnExportClick(); });
    // activated fires on a choice by the user, even of the entry already shown, and not on a
    // change made by code. Picking "show all" again therefore reloads the list.
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { forms::RunHandler([this] { ComboBox1Select(); }); });
    lvGoods->OnDblClick = [this] { lvGoodsDblClick(); };
}

// Counts the records under sGoodsFilter, then loads page 1 of them, so a caller sets the filter
// first. A call that arrives while a load is still running returns at once. The flag is cleared by
// a destructor, so an exception from the queries cannot leave the list blocked for good.
void TfrmWMSHTInfo::RefreshGoodsList() {
    if (bLoadingGoods) return;
    bLoadingGoods = true;
    struct TClear {
        bool& flag;
        ~TClear() { flag = false; }
    } clear{bLoadingGoods};

    // The command is built from the same filter as the count below; if the two differed, the page
    // total would not fit the rows.
    sPageCommand = PageCommand(1, iPageSize);
    const int count = core::QueryRecordCount("select skuCode from G_Wms_HT_GoodsInfo" +
                                             (sGoodsFilter.empty() ? "" : " where " + sGoodsFilter));
    // Rounds up to whole pages: with a page size of 20, 45 records give 2 + 1 = 3 pages, 40 give 2
    // and none give 0. It has to be set before LoadGoodsPage, which shows it in Label5.
    iPageCount = count / iPageSize + (count % iPageSize != 0 ? 1 : 0);
    iCurrentPage = 1;
    LoadGoodsPage();
    StatusBar1->setText(forms::ToQString("总记录：" + text::IntToStr(count) + "条"));
}

// Turns the keyword, the column choice and the match type into sGoodsFilter and reloads. An empty
// keyword is refused before the filter is touched, so the list stays as it was.
void TfrmWMSHTInfo::btnSearchClick() {
    const std::string keyword = forms::TrimmedText(edtSkuCode);
    if (keyword.empty()) {
        forms::Application()->ShowMessage("请输入有效的关键词！");
        forms::FocusIfCan(edtSkuCode);
        return;
    }
    static const char* const kColumns[] = {"skuCode", "name", "barCode"};
    const int column = ComboBox1->currentIndex();
    // With "show all" or no choice, no column applies: the filter in force is kept and the list is
    // only read again.
    if (column >= 0 && column < 3) {
        // The keyword stays one quoted text; its own "%" and "_" are wildcards of like.
        const std::string name = kColumns[column];
        // For the keyword A1 on the goods code, case 0 gives skuCode like '%A1' (codes ending in
        // A1), case 1 'A1%' (beginning with it), case 2 '%A1%' (containing it), and the default
        // compares for equality.
        switch (cbbType->currentIndex()) {
            case 0:
                sGoodsFilter = name + " like " + core::QuotedStr("%" + keyword);
                break;
            case 1:
                sGoodsFilter = name + " like " + core::QuotedStr(keyword + "%");
                break;
            case 2:
                sGoodsFilter = name + " like " + core::QuotedStr("%" + keyword + "%");
                break;
            default:
                sGoodsFilter = name + " = " + core::QuotedStr(keyword);
                break;
        }
    }
    RefreshGoodsList();
}

void TfrmWMSHTInfo::ComboBox1Select() {
    // Only "show all" acts at once; the other modes wait for a keyword and btnSearch, and just
    // move the focus to the edit.
    if (ComboBox1->currentIndex() == 3) {
        sGoodsFilter.clear();
        RefreshGoodsList();
    }
    forms::FocusIfCan(edtSkuCode);
}

void TfrmWMSHTInfo::btnAddGoodsClick() { EditGoods("", false); }

void TfrmWMSHTInfo::btnModGoodsClick() {
    const int row = lvGoods->ItemIndex();
    if (row < 0) {
        forms::Application()->ShowMessage("请选择一条记录!");
        return;
    }
    // The caption of a row is its skuCode, which the dialog takes as the stored code of the record
    // to change.
    EditGoods(lvGoods->Item(row).Caption, true);
}

// Same path as the button, so a double click with no row selected shows the same message.
void TfrmWMSHTInfo::lvGoodsDblClick() { btnModGoodsClick(); }

void TfrmWMSHTInfo::btn1Click() {}

void TfrmWMSHTInfo::btnExportClick() {}

// Runs the goods dialog for a new record (empty code, modify false) or a stored one, and writes to
// the database only when it closes with mrOk. The flag is refreshed first because the dialog gets
// a copy of bIsDebug, and all fields are set before ShowModal, which is where the dialog starts to
// work with them.
void TfrmWMSHTInfo::EditGoods(const std::string& skuCode, bool modify) {
    RefreshDebugFlag();
    TForm_CreateGoods dialog;
    dialog.EditSku = skuCode;
    dialog.IsModify = modify;
    dialog.Link = Link;
    dialog.IsDebug = bIsDebug;
    if (dialog.ShowModal() != forms::mrOk) return;
    // The service has taken the goods: a record that cannot be stored says so.
    const TGoodsRecord record = dialog.GoodsRecord();
    // Insert or update is chosen by the dialog's IsModify as it stands after closing, not by the
    // modify argument. The code in the first argument names the goods concerned.
    core::RecordAccepted("商品编码: " + record.skuCode,
                         [&] { dialog.IsModify ? UpdateGoodsInfo(record) : InsertGoodsInfo(record); });
}

namespace {

using Column = core::TColumn<TGoodsRecord>;
constexpr core::TColumnType kNumber = core::TColumnType::Number, kWhole = core::TColumnType::Whole;

// The columns of G_Wms_HT_GoodsInfo in the order of the insert; the update names them all too. The sizes,
// the weight and the price are numbers, so an empty one is stored as NULL.
constexpr Column kGoodsColumns[] = {
    {"customerCode", &TGoodsRecord::customerCode},
    {"skuCode", &TGoodsRecord::skuCode},
    {"name", &TGoodsRecord::name},
    {"englishName", &TGoodsRecord::englishName},
    {"category", &TGoodsRecord::category},
    {"barCode", &TGoodsRecord::barCode},
    {"serialNo", &TGoodsRecord::serialNo},
    {"Property", &TGoodsRecord::Property},
    {"volume", &TGoodsRecord::volume, kNumber},
    {"length", &TGoodsRecord::length, kNumber},
    {"width", &TGoodsRecord::width, kNumber},
    {"height", &TGoodsRecord::height, kNumber},
    {"weight", &TGoodsRecord::weight, kNumber},
    {"unit", &TGoodsRecord::unit},
    {"packageSpec", &TGoodsRecord::packageSpec},
    {"unitPrice", &TGoodsRecord::unitPrice, kNumber},
    {"lotCode", &TGoodsRecord::lotCode},
    {"packCode", &TGoodsRecord::packCode},
    {"GoodsID", &TGoodsRecord::GoodsID, kWhole},
    {"SpecID", &TGoodsRecord::SpecID, kWhole},
};

}  // namespace

// The statement and its values come from the same kGoodsColumns, so a column added there reaches
// both. The row is added to the list after the insert, so an insert that raises leaves the list
// unchanged.
void TfrmWMSHTInfo::InsertGoodsInfo(const TGoodsRecord& record) {
    core::ExecRecord(core::InsertSql("G_Wms_HT_GoodsInfo", kGoodsColumns), kGoodsColumns, record);
    AddGoodsRow(record.skuCode, record.name, record.englishName, record.barCode);
}

// This text is written by hand, so a column added to kGoodsColumns must be added here as well. Of
// the 20 columns, 18 are set; customerCode and skuCode are the key in the where clause and are
// never changed.
void TfrmWMSHTInfo::UpdateGoodsInfo(const TGoodsRecord& record) {
    const std::string sql =
        "Update G_Wms_HT_GoodsInfo Set name=:name, englishName=:englishName, category=:category, "
        "barCode=:barCode, serialNo=:serialNo, Property=:Property,volume=:volume, length=:length, "
        "width=:width, height=:height, weight=:weight, unit=:unit, "
        "packageSpec=:packageSpec,unitPrice=:unitPrice, "
        "lotCode=:lotCode, packCode=:packCode, GoodsID=:GoodsID, SpecID=:SpecID where "
        "customerCode=:customerCode and skuCode=:skuCode";
    core::ExecRecord(sql, kGoodsColumns, record);
    UpdateGoodsRow(record.skuCode, record.name, record.englishName, record.barCode);
}

void TfrmWMSHTInfo::AddGoodsRow(const std::string& skuCode, const std::string& name,
                                const std::string& englishName, const std::string& barCode) {
    lvGoods->AddItem(skuCode, {name, englishName, barCode});
}

// Rewrites the selected row, which is the one btnModGoodsClick took the code from: the dialog is
// modal, so the user cannot select another in between. Without a selection nothing is done.
void TfrmWMSHTInfo::UpdateGoodsRow(const std::string& skuCode, const std::string& name,
                                   const std::string& englishName, const std::string& barCode) {
    const int row = lvGoods->ItemIndex();
    if (row < 0) return;
    // The code is kept twice: Caption is what btnModGoodsClick and mGetStockClick read back, and
    // the text of column 0 is what the tree shows.
    lvGoods->Item(row).Caption = skuCode;
    lvGoods->topLevelItem(row)->setText(0, forms::ToQString(skuCode));
    const std::string texts[] = {name, englishName, barCode};
    // Subitems count from the column after the code, so 0 is the name, 1 the englishName and 2 the
    // barCode, as in AddGoodsRow.
    for (int i = 0; i < 3; ++i) lvGoods->SetSubItem(row, i, texts[i]);
}

// The document asks for a single goods code, nested as products, product, skuCode, under the
// customer and warehouse of the link's settings.
std::string TfrmWMSHTInfo::BuildInventoryQueryXml(const std::string& skuCode) {
    xml::Document doc("GetProductInventory");
    xml::Element root = doc.Root();
    root.AddChild("customerCode", Link->Settings().WMSHTCUSTOMERID);
    root.AddChild("warehouseCode", Link->Settings().WMSHTWAREHOUSEID);
    root.AddChild("products").AddChild("product").AddChild("skuCode", skuCode);
    return core::LoggedDocument(doc, bIsDebug, "商品库存查询接口请求xml:");
}

bool TfrmWMSHTInfo::SendInventoryQuery(const std::string& skuCode, const TTakeBusiness& take) {
    // The goods code serves twice, inside the document and as the message id it is sent under.
    return Link->Send(request::QueryInventory, {BuildInventoryQueryXml(skuCode), skuCode}, bIsDebug, take);
}

// Asks the service for the stock of the selected goods, collects the rows of the answer and only
// then opens the list window, so a failed query opens none.
void TfrmWMSHTInfo::mGetStockClick() {
    const int row = lvGoods->ItemIndex();
    if (row < 0) {
        forms::Application()->ShowMessage("请选择一条记录!");
        return;
    }
    struct TStock {
        std::string SkuCode, Normal, Defective;
    };
    std::vector<TStock> stocks;
    // Tells a readable answer without products, which opens an empty list, from a successful send
    // whose answer never reached the reader.
    bool taken = false;
    // An answer that cannot be read shows nothing, as a reply that cannot be read does.
    if (!SendInventoryQuery(lvGoods->Item(row).Caption,
                            [&](const pugi::xml_document& business) {
                                taken = true;
                                // Every products element under the root is read, and the rows are
                                // joined in document order: one with two product elements and
                                // another with one give three rows. Elements of other names are
                                // skipped.
                                for (pugi::xml_node products : business.document_element().children()) {
                                    if (!xml::NodeNameIs(products, "products")) continue;
                                    for (pugi::xml_node product : products.children()) {
                                        if (!xml::NodeNameIs(product, "product")) continue;
                                        stocks.push_back({xml::AnsiText(product.child("skuCode")),
                                                          xml::AnsiText(product.child("normalQuantity")),
                                                          xml::AnsiText(product.child("defectiveQuantity"))});
                                    }
                                }
                            }) ||
        !taken)
        return;
    // Lives on the stack, so it is freed when the handler returns; ShowModal holds the handler
    // until the window closes.
    TForm_GetProductInventory dialog;
    dialog.ListView1->Clear();
    for (const TStock& stock : stocks)
        dialog.ListView1->AddItem(stock.SkuCode, {stock.Normal, stock.Defective});
    dialog.ShowModal();
}

}  // namespace ht
