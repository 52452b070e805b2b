/*
 * Builds the pages of a plug-in's settings window and moves their data between controls and the
 * client's database. The constructor leaves an empty page control; the Add...Page helpers and
 * AddBasePageFoot then create the controls and store them in members, so they have to run before
 * the load, edit and save methods that use those members. Mapping lists are read whole by query
 * and afterwards patched row by row after a dialog. The warehouse list is also the source of the
 * served ids written for the plug-in. The base page's settings pass through LoadCfgEdits, a check
 * for empty edits and SaveCfgEdits.
 */
#include "core/settingswindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QTabBar>
#include <QVBoxLayout>
#include <cstdint>

#include "core/bills.h"
#include "core/debuglog.h"
#include "core/hostlink.h"
#include "core/mappingdialogs.h"
#include "core/prompt.h"
#include "core/query.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"

namespace core {
namespace {

// A row caption that holds a client id.
std::int32_t CaptionId(const forms::TListItem& item) {
    // A caption that does not read as a whole number within the 32-bit range gives 0 instead of
    // raising.
    return static_cast<std::int32_t>(text::ReadWhole(item.Caption, INT32_MIN, INT32_MAX).value_or(0));
}

// In the mapping lists sub-item 0 is the name and sub-item 1 the WMS code. A row with fewer
// sub-items reads as empty text, so callers need no bounds check.
std::string SubItem(const forms::TListItem& item, size_t i) {
    return i < item.SubItems.size() ? item.SubItems[i] : std::string();
}

// Refills a list from a result set of id, name and code.
void LoadMappingList(forms::TListView& list, const std::string& sql, const char* id, const char* name,
                     const char* code) {
    TQuery query(sql);
    // The rows are collected before the list is cleared, so a read that raises leaves the old rows
    // in place.
    std::vector<forms::TListItem> rows = ListItems(query.DataSet(), id, {name, code});
    list.Clear();
    list.AddItems(std::move(rows));
}

}  // namespace

// Rewinds the set first, so it may be handed over at any position, and leaves it at its end. An
// empty set gives an empty vector.
std::vector<forms::TListItem> ListItems(TDataSet& ds, const char* caption,
                                        const std::vector<const char*>& subItems) {
    std::vector<forms::TListItem> rows;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // The reference is good only until the next emplace_back, which may move the rows; it is
        // used within this pass alone.
        forms::TListItem& row = rows.emplace_back();
        row.Caption = FieldText(ds, caption);
        for (const char* column : subItems) row.SubItems.push_back(FieldText(ds, column));
    }
    return rows;
}

TSettingsWindow::TSettingsWindow(TMappingWords words, const std::string& caption, int width, int height,
                                 QWidget* owner)
    : forms::TForm(owner), words_(std::move(words)) {
    // Naming the buttons one by one replaces the default set: the window can be minimized and
    // closed, but gets no maximize button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Set before a page exists: child widgets inherit this font, and AddListPage measures its
    // button captions with it.
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    resize(width, height);
    SetCaption(caption);

    pgcMain = new forms::TPageControl(this);
    pgcMain->setObjectName("pgcMain");
    // Tabs drawn as flat buttons.
    pgcMain->setDocumentMode(true);
    // The colours are palette roles, not fixed values, so the tabs take the colours of the palette
    // in use.
    pgcMain->tabBar()->setStyleSheet(
        "QTabBar::tab { border: 1px solid palette(mid); border-radius: 2px; padding: 3px 10px; margin: 2px; "
        "background: palette(button); }"
        "QTabBar::tab:selected { background: palette(midlight); border-color: palette(dark); }");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pgcMain);
}

void TSettingsWindow::showEvent(QShowEvent* event) {
    forms::TForm::showEvent(event);
    // A spontaneous show event comes from the window system, for example when a minimized window
    // is restored. Skipping it keeps the page the user had open; only a show made by the program
    // goes back to the first page.
    if (!event->spontaneous()) forms::RunHandler([this] { FormShow(); });
}

void TSettingsWindow::FormShow() {
    // A window without pages has no widget 0 to activate.
    if (pgcMain->count() > 0) pgcMain->SetActivePage(pgcMain->widget(0));
}

// Needs the check box from AddBasePageFoot. It overwrites a tick that has not been saved, which is
// why RefreshDebugFlag limits itself to one call.
void TSettingsWindow::ShowDebugFlag() {
    bIsDebug = LoadDebugFlag();
    chkIsDebug->setChecked(bIsDebug);
}

// Takes the state from the check box, not from bIsDebug, and writes it as "1" or "0" to the
// plug-in's ini file in the program's folder.
void TSettingsWindow::SaveDebugFlag() {
    ini::TIniFile file(forms::ExeFolder() + PluginWords().IniName);
    file.WriteString("Default", "IsDebug", chkIsDebug->isChecked() ? "1" : "0");
}

void TSettingsWindow::RefreshDebugFlag() {
    if (bDebugRefreshed) return;
    // Marked before the read, so a read that raises is not tried again by the next call.
    // ShowDebugFlag called directly does not set the mark; the first refresh after it still reads
    // the file.
    bDebugRefreshed = true;
    ShowDebugFlag();
}

// The outer join keeps carriers that have no row in the mapping table, so that they can be
// selected and mapped. Needs the list from AddCarrierPage.
void TSettingsWindow::LoadCarrierList() {
    LoadMappingList(*lvLogistic,
                    "select a.LogisticID, a.name, b.WMSlogisticsProviderCode from G_Cfg_LogisticList a left "
                    "outer join " +
                        words_.carrierTable + " b on a.LogisticID = b.LogisticID",
                    "LogisticID", "name", "WMSlogisticsProviderCode");
}

// Unmapped warehouses are listed as well, but only those with bBlockUp = 0. ServedWarehouses reads
// this list, so a warehouse left out here is also missing from the next registration.
void TSettingsWindow::LoadWarehouseList() {
    LoadMappingList(
        *lvWareHouseList,
        "select a.WarehouseID, a.WarehouseName, b.WMSWarehouseCode from G_cfg_WareHouseList a left "
        "outer join " +
            words_.warehouseTable + " b on a.WarehouseID = b.WarehouseID where a.bBlockUp = 0",
        "WarehouseID", "WarehouseName", "WMSWarehouseCode");
}

// Does nothing without a selection. Index 1 is the code; index 0, the name, stays as loaded.
void TSettingsWindow::UpdateCarrierRow(const std::string& code) {
    if (int row = lvLogistic->ItemIndex(); row >= 0) lvLogistic->SetSubItem(row, 1, code);
}

void TSettingsWindow::UpdateWarehouseRow(const std::string& code) {
    if (int row = lvWareHouseList->ItemIndex(); row >= 0) lvWareHouseList->SetSubItem(row, 1, code);
}

void TSettingsWindow::EditCarrierMapping() {
    int row = lvLogistic->ItemIndex();
    if (row < 0) {
        forms::Application()->ShowMessage("请选择一条记录!");
        return;
    }
    // A reference into the list, not a copy: it is read to fill the dialog and no longer used once
    // the row is updated.
    const forms::TListItem& item = lvLogistic->Item(row);
    TForm_LogisticConfig dialog(words_.carrierTable, words_.carrierNote);
    dialog.LogisticID = CaptionId(item);
    forms::SetEditText(dialog.edtLogistic, SubItem(item, 0));
    forms::SetEditText(dialog.edtWMSlogisticsCode, SubItem(item, 1));
    // The row takes the trimmed text from the dialog's edit, and only on OK; any other way out
    // leaves it unchanged.
    if (dialog.ShowModal() == forms::mrOk) UpdateCarrierRow(forms::TrimmedText(dialog.edtWMSlogisticsCode));
}

void TSettingsWindow::EditWarehouseMapping() {
    int row = lvWareHouseList->ItemIndex();
    if (row < 0) {
        forms::Application()->ShowMessage("请选择一条记录!");
        return;
    }
    const forms::TListItem& item = lvWareHouseList->Item(row);
    TForm_WareHouseListConfig dialog(words_.warehouseTable, words_.warehouseNote);
    dialog.WarehouseID = CaptionId(item);
    forms::SetEditText(dialog.edtWareHouseID, SubItem(item, 0));
    forms::SetEditText(dialog.edtWMSWareHouseListCode, SubItem(item, 1));
    if (dialog.ShowModal() != forms::mrOk) return;
    // This has to come before ServedWarehouses, which reads the codes from the list's rows. In the
    // other order the registration would be built from the previous code.
    UpdateWarehouseRow(forms::TrimmedText(dialog.edtWMSWareHouseListCode));

    // Reached only after OK. Clearing the last code makes the served list empty, which disables
    // the plug-in's row.
    StoreServedWarehouses(ServedWarehouses());
}

// The text alone decides the enabled state: "3,9" stores both ids with bEnable=1, an empty text
// stores none with bEnable=0. Both branches are updates, so the row for this DLLName must already
// exist.
void TSettingsWindow::StoreServedWarehouses(const std::string& served) {
    if (!served.empty())
        ExecSql("update G_Cfg_DodUve set WarehouseList =" + QuotedStr(served) +
                ", bEnable=1 where DLLName=" + QuotedStr(words_.dllName));
    else
        ExecSql("update G_Cfg_DodUve set WarehouseList ='', \t\t\t\t\t bEnable=0 where DLLName=" +
                QuotedStr(words_.dllName));
}

void TSettingsWindow::AddSkuRow(const std::string& caption, const std::string& text1,
                                const std::string& text2, const std::string& text3,
                                const std::string& text4) {
    lvGoods->AddItem(caption, {text1, text2, text3, text4});
}

void TSettingsWindow::UpdateSkuRow(const std::string& caption, const std::string& text1,
                                   const std::string& text2, const std::string& text3,
                                   const std::string& text4) {
    // The selection is looked up again here, so the row changed is the one selected at the time of
    // the call; without one nothing is written.
    int row = lvGoods->ItemIndex();
    if (row < 0) return;
    lvGoods->Item(row).Caption = caption;
    const std::string texts[] = {text1, text2, text3, text4};
    for (int i = 0; i < 4; ++i) lvGoods->SetSubItem(row, i, texts[i]);
    // The caption was assigned to the list's item directly, not through a setter like SetSubItem,
    // so the text shown in column 0 is set separately to keep the two equal.
    lvGoods->topLevelItem(row)->setText(0, forms::ToQString(caption));
}

// With rows 3 "A1", 5 "", 8 "0" and 9 "B2" the result is "3,9": rows 5 and 8 are skipped, and the
// comma is added only once there is an id before it. No mapped row gives an empty text.
std::string TSettingsWindow::ServedWarehouses() const {
    std::string served;
    for (int i = 0; i < lvWareHouseList->Count(); ++i) {
        const forms::TListItem& item = lvWareHouseList->Item(i);
        const std::string code = SubItem(item, 1);
        if (code.empty() || code == "0") continue;
        if (!served.empty()) served += ",";
        served += item.Caption;
    }
    return served;
}

// The returned buttons stand in the order of the argument, and callers pick them by position. Qt
// parents own the widgets; the returned struct only points to them.
TListPage TSettingsWindow::AddListPage(const char* pageName, const std::string& caption,
                                       const std::vector<std::pair<const char*, std::string>>& buttons,
                                       const std::string& note, const char* listName,
                                       const std::vector<TListColumn>& columns) {
    TListPage page;
    page.page = pgcMain->AddPage(pageName, caption);
    auto* layout = new QVBoxLayout(page.page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* panel = new QWidget(page.page);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    for (const auto& [name, text] : buttons) {
        auto* button = new QPushButton(forms::ToQString(text), panel);
        button->setObjectName(name);
        button->setFlat(true);
        // The caption's width plus 24 pixels: a caption 60 pixels wide gives a button of at least
        // 84.
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 24);
        panelLayout->addWidget(button);
        page.buttons.push_back(button);
    }
    if (!note.empty()) panelLayout->addWidget(forms::NewLabel(panel, note, nullptr, true));
    panelLayout->addStretch(1);
    layout->addWidget(panel);
    page.list = new forms::TListView(page.page);
    page.list->setObjectName(listName);
    page.list->SetGridLines(true);
    // Keeps the last column at its given width instead of stretching it to the list's edge.
    page.list->header()->setStretchLastSection(false);
    for (const auto& column : columns) page.list->AddColumn(column.caption, column.width);
    layout->addWidget(page.list, 1);
    return page;
}

// Sets lvLogistic, which LoadCarrierList and EditCarrierMapping use without a null check, so the
// page must be added before either runs.
TListPage TSettingsWindow::AddCarrierPage(const char* pageName, const char* addName, const char* exportName,
                                          std::function<void()> onMap, std::function<void()> onExport) {
    TListPage page = AddListPage(pageName, "承运商列表", {{addName, "承运商匹配"}, {exportName, "导出"}},
                                 words_.carrierPageNote, "lvLogistic",
                                 {{"承运商代码", 150}, {"承运商名称", 200}, {"WMS承运商代码", 150}});
    lvLogistic = page.list;
    ConnectMappingPage(page, std::move(onMap), std::move(onExport));
    return page;
}

// Sets lvWareHouseList in the same way; a window that skips this page must not call the warehouse
// methods.
TListPage TSettingsWindow::AddWarehousePage(const char* pageName, const char* addName, const char* exportName,
                                            std::function<void()> onMap, std::function<void()> onExport) {
    TListPage page = AddListPage(pageName, "仓库列表", {{addName, "仓库匹配"}, {exportName, "导出"}},
                                 words_.warehousePageNote, "lvWareHouseList",
                                 {{"仓库代码", 150}, {"仓库名称", 200}, {"WMS仓库代码", 150}});
    lvWareHouseList = page.list;
    ConnectMappingPage(page, std::move(onMap), std::move(onExport));
    return page;
}

void TSettingsWindow::ConnectMappingPage(const TListPage& page, std::function<void()> onMap,
                                         std::function<void()> onExport) {
    if (onMap) {
        // Copied here and moved only on the next line, because the button and the double click
        // each need the handler. Position 0 is the mapping button and 1 the export button, as both
        // page builders list them.
        forms::OnClick(page.buttons[0], this, forms::mrNone, onMap);
        page.list->OnDblClick = std::move(onMap);
    }
    if (onExport) forms::OnClick(page.buttons[1], this, forms::mrNone, std::move(onExport));
}

// Unlike AddListPage it also returns the page's layout and the panel's row, so the caller can add
// controls afterwards. The edit and the list carry the stretch and take the free space.
TSearchPage TSettingsWindow::AddSearchPage(const char* pageName, const std::string& caption,
                                           const char* modesName, const std::vector<const char*>& modes,
                                           const char* textName, const std::vector<TButtonName>& buttons,
                                           const char* listName, const std::vector<TListColumn>& columns) {
    TSearchPage built;
    built.page = pgcMain->AddPage(pageName, caption);
    built.layout = new QVBoxLayout(built.page);
    built.layout->setContentsMargins(0, 0, 0, 0);
    built.layout->setSpacing(0);
    auto* panel = new QWidget(built.page);
    built.bar = new QHBoxLayout(panel);
    built.bar->setContentsMargins(4, 4, 4, 4);
    built.modes = new QComboBox(panel);
    built.modes->setObjectName(modesName);
    // No label stands beside the search controls: these names tell them apart where a label would.
    built.modes->setAccessibleName("search mode");
    for (const char* mode : modes) built.modes->addItem(forms::ToQString(mode));
    built.modes->setCurrentIndex(0);
    built.bar->addWidget(built.modes);
    built.text = new QLineEdit(panel);
    built.text->setObjectName(textName);
    built.text->setAccessibleName("search text");
    built.bar->addWidget(built.text, 1);
    for (const auto& [name, text] : buttons) {
        auto* button = new QPushButton(forms::ToQString(text), panel);
        button->setObjectName(name);
        // Push buttons in a QDialog are auto-default, so Enter in an edit could press one of them;
        // this turns that off.
        button->setAutoDefault(false);
        built.bar->addWidget(button);
        built.buttons.push_back(button);
    }
    built.layout->addWidget(panel);
    built.list = new forms::TListView(built.page);
    built.list->setObjectName(listName);
    built.list->SetGridLines(true);
    built.list->header()->setStretchLastSection(false);
    for (const auto& column : columns) built.list->AddColumn(column.caption, column.width);
    built.layout->addWidget(built.list, 1);
    return built;
}

TSearchPage TSettingsWindow::AddGoodsPage(const char* pageName, const std::string& caption,
                                          const TGoodsPageDesign& design) {
    // The order here is tied to the indices below: a button inserted in the middle would shift the
    // members that follow. btnDel comes last, so leaving it out moves no other index.
    std::vector<TButtonName> buttons = {
        {"btnSearch", "查询"}, {"btnAddGoods", "新建"}, {"btnModGoods", "修改"}, {"btnExport", "导出"}};
    if (design.withDelete) buttons.push_back({"btnDel", "删除"});
    TSearchPage page = AddSearchPage(pageName, caption, "ComboBox1", design.modes, "edtSkuCode", buttons,
                                     "lvGoods", design.columns);
    ComboBox1 = page.modes;
    edtSkuCode = page.text;
    btnSearch = page.buttons[0];
    btnAddGoods = page.buttons[1];
    btnModGoods = page.buttons[2];
    btnExport = page.buttons[3];
    if (design.withDelete) btnDel = page.buttons[4];
    lvGoods = page.list;
    return page;
}

// Appends to the given layout, so the page's settings must be added before this call to stand
// above the foot.
QLabel* TSettingsWindow::AddBasePageFoot(QWidget* page, QVBoxLayout* layout, const std::string& reminder,
                                         std::function<void()> onSave) {
    auto* debug = new QHBoxLayout;
    chkIsDebug = new QCheckBox(forms::ToQString("记录日志"), page);
    chkIsDebug->setObjectName("chkIsDebug");
    debug->addWidget(chkIsDebug);
    debug->addWidget(forms::NewLabel(page, "*注：默认不开启,开启该开关将输出日志信息,用于调试功能"));
    debug->addStretch(1);
    layout->addLayout(debug);
    QLabel* note = reminder.empty() ? nullptr : forms::NewLabel(page, reminder, nullptr, true, 21);
    if (note) layout->addWidget(note);
    // The stretch takes the spare height and pushes the save button to the bottom; the one in the
    // button row pushes it to the right.
    layout->addStretch(1);

    btnSave = new QPushButton(forms::ToQString("保存"), page);
    btnSave->setObjectName("btnSave");
    btnSave->setAutoDefault(false);
    forms::OnClick(btnSave, this, forms::mrNone, std::move(onSave));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    layout->addLayout(buttons);
    return note;
}

// grid_ is built on box, which works because box is declared before it in the class. Swapping the
// two declarations would hand the grid an uninitialized pointer.
TSettingsGroup::TSettingsGroup(QWidget* page, const char* name, const std::string& caption)
    : box(new QGroupBox(forms::ToQString(caption), page)), grid_(new QGridLayout(box)) {
    box->setObjectName(name);
    grid_->setHorizontalSpacing(6);
    grid_->setVerticalSpacing(4);
    // Columns are 0 for the label, 1 for the control and 2 for the star; only the control's column
    // grows with the window.
    grid_->setColumnStretch(1, 1);
}

QLineEdit* TSettingsGroup::AddEdit(const char* name, const std::string& label, bool required) {
    auto* edit = new QLineEdit(box);
    edit->setObjectName(name);
    AddRow(edit, label, required);
    return edit;
}

// Without a label the control spans columns 0 and 1, so the star lands in column 2 either way.
void TSettingsGroup::AddRow(QWidget* control, const std::string& label, bool required) {
    if (label.empty()) {
        grid_->addWidget(control, row_, 0, 1, 2);
    } else {
        grid_->addWidget(forms::NewLabel(box, label, control), row_, 0, Qt::AlignRight);
        grid_->addWidget(control, row_, 1);
    }
    if (required) {
        QLabel* star = forms::NewLabel(box, "*", nullptr, true);
        forms::SetNotDescribed(star);
        grid_->addWidget(star, row_, 2);
    }
    // Advanced last, because label, control and star share the row. Two edits and then a note take
    // rows 0, 1 and 2, and the next control goes to row 3.
    ++row_;
}

void TSettingsGroup::AddNote(const std::string& text, bool red) {
    QLabel* note = forms::NewLabel(box, text, nullptr, red);
    // A note longer than the window is wide breaks onto another line instead of widening the window.
    note->setWordWrap(true);
    grid_->addWidget(note, row_++, 0, 1, 3);
}

// A key without a row leaves its edit's text alone. The row inserted for it matters later:
// SaveCfgEdits only updates, and without a row its value would not be stored.
void LoadCfgEdits(const std::vector<TCfgEdit>& settings) {
    for (const TCfgEdit& setting : settings) {
        bool found = false;
        {
            // The inner block ends the query before the insert below runs; found carries the
            // outcome out of it.
            TQuery query("select CfgValue from G_Cfg_Sys where CfgKey=" + QuotedStr(setting.key));
            TDataSet& ds = query.DataSet();
            if (!ds.IsEmpty()) {
                found = true;
                forms::SetEditText(setting.edit, FieldText(ds, "CfgValue"));
            }
        }
        if (!found)
            ExecSql("insert into G_Cfg_Sys(CfgValue,CfgKey) values (''," + QuotedStr(setting.key) + ")");
    }
}

// Stops at the first failure, so the user sees one message at a time. Text of blanks only counts
// as empty, and an empty list passes.
bool CheckRequired(const std::vector<TRequiredEdit>& edits) {
    for (const auto& [edit, message] : edits) {
        if (!forms::TrimmedText(edit).empty()) continue;
        ShowPrompt(message);
        forms::FocusIfCan(edit);
        return false;
    }
    return true;
}

bool CheckRequiredSettings(const std::vector<TCfgEdit>& settings) {
    std::vector<TRequiredEdit> required;
    // The message doubles as the mark: a null one means the setting may be empty.
    for (const TCfgEdit& setting : settings)
        if (setting.required) required.push_back({setting.edit, setting.required});
    return CheckRequired(required);
}

// One statement per setting, so an error leaves the later ones unwritten. The text is trimmed: "
// abc " is stored as "abc".
void SaveCfgEdits(const std::vector<TCfgEdit>& settings) {
    for (const TCfgEdit& setting : settings) {
        const std::string value = forms::TrimmedText(setting.edit);
        if (setting.secret)
            TStatement("update G_Cfg_Sys set CfgValue=:CfgValue where CfgKey=" + QuotedStr(setting.key))
                .String("CfgValue", value)
                .Exec();
        else
            ExecSql("update G_Cfg_Sys set CfgValue = " + QuotedStr(value) +
                    " where CfgKey=" + QuotedStr(setting.key));
    }
}

// Only exceptions derived from std::exception are turned into the message and false; others pass
// through. Nothing here undoes writes made before the failure.
bool RunSave(const std::function<void()>& writes) {
    try {
        writes();
        return true;
    } catch (const std::exception& error) {
        ShowPrompt(std::string("保存失败：") + error.what());
        return false;
    }
}

}  // namespace core
