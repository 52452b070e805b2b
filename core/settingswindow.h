#pragma once
// What the settings windows of all plug-ins share: the page control, the debug switch ("记录日志"), the
// carrier and warehouse mapping pages with their dialogs and the served-warehouse registration, the search
// and goods pages, and the base page's settings group, its foot (debug switch and save button) and its
// loading, checking and saving of G_Cfg_Sys settings. A plug-in's window derives from
// TSettingsWindow, builds its own pages with the helpers below and hands in its words.

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/hostlink.h"
#include "core/settingkeys.h"
#include "platform/forms/controls.h"
#include "platform/forms/forms.h"
#include "platform/forms/listview.h"

namespace core {

// The red notes of the mapping pages where a plug-in shows them.
inline constexpr const char* kCarrierPageNote = "注：列表中选择一条记录点[承运商匹配]按钮或双击匹配WMS承运商";
inline constexpr const char* kWarehousePageNote = "注：列表中选择一条记录点[仓库匹配]按钮或双击匹配WMS仓库";

// The words that tell one plug-in's mapping pages from another's.
struct TMappingWords {
    std::string carrierTable;    // "G_Wms_XX_LogisticInfo"
    std::string carrierNote;     // the carrier dialog's note; empty: none
    std::string warehouseTable;  // "G_Wms_XX_WareHouseList"; empty: the plug-in maps no warehouses
    std::string warehouseNote;   // the warehouse dialog's note; empty: none
    // The red notes beside the buttons of the carrier and warehouse pages; empty: none.
    std::string carrierPageNote{};
    std::string warehousePageNote{};
    // The DLLName of the plug-in's row of G_Cfg_DodUve ("WmsLinkXX.dll").
    std::string dllName;
};

// A setting of the base page: its G_Cfg_Sys key, the edit that shows it, whether it is a secret (saved as a
// statement parameter), and the message that says it must not be empty (none: it may be).
struct TCfgEdit {
    const char* key;
    QLineEdit* edit;
    bool secret = false;
    const char* required = nullptr;
};

// An edit that must not be empty, and the message that says so.
struct TRequiredEdit {
    QLineEdit* edit;
    const char* message;
};

// The edit of a setting of the plug-in's key table (TSettingKey), which names its key and whether it is a
// secret.
template <class TSettings, std::size_t N>
TCfgEdit SettingEdit(const TSettingKey<TSettings> (&keys)[N], std::string TSettings::*member, QLineEdit* edit,
                     const char* required) {
    const TSettingKey<TSettings>& key = KeyOf(keys, member);
    return {.key = key.Key, .edit = edit, .secret = key.Secret, .required = required};
}

// A page of a top panel of buttons and a list filling the rest.
struct TListPage {
    forms::TTabSheet* page = nullptr;
    std::vector<QPushButton*> buttons;
    forms::TListView* list = nullptr;
};

struct TListColumn {
    const char* caption;
    int width;
};

struct TButtonName {
    const char* name;
    const char* caption;
};

// A page of a top panel (a mode box, a search edit filling the free width, buttons) and a list below.
struct TSearchPage {
    forms::TTabSheet* page = nullptr;
    // The panel's row: a plug-in with more controls in the panel inserts them here.
    QHBoxLayout* bar = nullptr;
    QComboBox* modes = nullptr;
    QLineEdit* text = nullptr;
    std::vector<QPushButton*> buttons;
    forms::TListView* list = nullptr;
    // The page's column of panel and list: a plug-in with a bottom panel adds it here.
    QVBoxLayout* layout = nullptr;
};

// The goods page's own words: the search modes (the first one selected) and the list's columns.
struct TGoodsPageDesign {
    std::vector<const char*> modes;
    std::vector<TListColumn> columns;
    // btnDel "删除" after btnExport.
    bool withDelete = false;
};

// The base page's group box of settings: a grid of rows of label, control and the red "*" of a required
// setting, and notes spanning a whole row.
class TSettingsGroup {
public:
    TSettingsGroup(QWidget* page, const char* name, const std::string& caption = " 基本配置");
    // An edit named name with its label; required puts the red "*" behind it.
    QLineEdit* AddEdit(const char* name, const std::string& label, bool required = true);
    // A control of another kind with its label (none: the control starts at the label's column).
    void AddRow(QWidget* control, const std::string& label, bool required = false);
    void AddNote(const std::string& text, bool red = true);

    QGroupBox* box;

private:
    QGridLayout* grid_;
    int row_ = 0;
};

class TSettingsWindow : public forms::TForm {
    Q_OBJECT
public:
    // The debug switch of the plug-in's ini file into chkIsDebug and bIsDebug.
    void ShowDebugFlag();
    // chkIsDebug into the debug switch; bIsDebug stays as it was read. Raises when the file cannot be
    // written.
    void SaveDebugFlag();
    // ShowDebugFlag the first time it is called in the window's life, then nothing: the upload dialogs get
    // the stored switch, not an unsaved tick.
    void RefreshDebugFlag();

    void LoadCarrierList();
    void LoadWarehouseList();
    // The code column of the selected row; the list is not read again.
    void UpdateCarrierRow(const std::string& code);
    void UpdateWarehouseRow(const std::string& code);
    // The carrier page's mapping button and the list's double click: the selected carrier's code in its
    // dialog; on OK the row shows the stored code.
    void EditCarrierMapping();
    // The same for the selected warehouse, then the plug-in's row of G_Cfg_DodUve is rewritten from the list.
    void EditWarehouseMapping();
    // The ids of the listed warehouses with a code that is neither empty nor "0", in list order, joined by
    // ",".
    std::string ServedWarehouses() const;
    // The plug-in's row of G_Cfg_DodUve: the served warehouses (ids joined by ",") and enabled, or none and
    // disabled.
    void StoreServedWarehouses(const std::string& served);

    // The goods list's row helpers: caption and four texts (SKU or code, name, short name, client barcode,
    // product barcode; each plug-in its own five). UpdateSkuRow rewrites the selected row.
    void AddSkuRow(const std::string& caption, const std::string& text1, const std::string& text2,
                   const std::string& text3, const std::string& text4);
    void UpdateSkuRow(const std::string& caption, const std::string& text1, const std::string& text2,
                      const std::string& text3, const std::string& text4);

    // The show event: the first page is the one shown.
    void FormShow();

    forms::TPageControl* pgcMain = nullptr;
    QCheckBox* chkIsDebug = nullptr;
    forms::TListView* lvLogistic = nullptr;
    forms::TListView* lvWareHouseList = nullptr;  // null where the plug-in maps no warehouses
    forms::TListView* lvGoods = nullptr;          // null where the window has no goods page
    QPushButton* btnSave = nullptr;
    // The goods page (AddGoodsPage); null where the window has none.
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* edtSkuCode = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnAddGoods = nullptr;
    QPushButton* btnModGoods = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnDel = nullptr;  // null unless the design asks for it
    bool bIsDebug = false;
    bool bDebugRefreshed = false;

protected:
    // The window with its caption and client area, and the page control filling it; no pages yet.
    TSettingsWindow(TMappingWords words, const std::string& caption, int width, int height, QWidget* owner);
    void showEvent(QShowEvent* event) override;

    // A page with buttons (name and caption) and a red note (empty: none) in a top panel and a list named
    // listName below.
    TListPage AddListPage(const char* pageName, const std::string& caption,
                          const std::vector<std::pair<const char*, std::string>>& buttons,
                          const std::string& note, const char* listName,
                          const std::vector<TListColumn>& columns);
    // The carrier page "承运商列表": buttons "承运商匹配" and "导出", lvLogistic. A click on the first button
    // and a double click on the list run onMap, a click on the second onExport (none given: the caller
    // connects them).
    TListPage AddCarrierPage(const char* pageName, const char* addName, const char* exportName,
                             std::function<void()> onMap = {}, std::function<void()> onExport = {});
    // The warehouse page "仓库列表": buttons "仓库匹配" and "导出", lvWareHouseList, connected the same way.
    TListPage AddWarehousePage(const char* pageName, const char* addName, const char* exportName,
                               std::function<void()> onMap = {}, std::function<void()> onExport = {});
    // A search page: the mode box modesName with its modes (the first selected), the edit textName, the
    // buttons and the list listName. The caller connects them.
    TSearchPage AddSearchPage(const char* pageName, const std::string& caption, const char* modesName,
                              const std::vector<const char*>& modes, const char* textName,
                              const std::vector<TButtonName>& buttons, const char* listName,
                              const std::vector<TListColumn>& columns);
    // The goods page: ComboBox1, edtSkuCode, btnSearch "查询", btnAddGoods "新建", btnModGoods "修改",
    // btnExport "导出" (and btnDel "删除" when asked) above lvGoods. The caller connects them.
    TSearchPage AddGoodsPage(const char* pageName, const std::string& caption,
                             const TGoodsPageDesign& design);
    // The base page's foot, below its settings: chkIsDebug "记录日志" with its note, the reminder (empty:
    // none) as a red 21-pixel label, then the free height, and btnSave "保存" at the bottom right running
    // onSave. Gives the reminder's label, null without one.
    QLabel* AddBasePageFoot(QWidget* page, QVBoxLayout* layout, const std::string& reminder,
                            std::function<void()> onSave);

    const TMappingWords words_;

private:
    void ConnectMappingPage(const TListPage& page, std::function<void()> onMap,
                            std::function<void()> onExport);
};

// The rows of a result set for a list, from its first row on: the text of the caption column, then those of
// the sub-item columns in their order.
std::vector<forms::TListItem> ListItems(TDataSet& ds, const char* caption,
                                        const std::vector<const char*>& subItems);

// Each key's stored value into its edit, as stored; a key without a row gets one with an empty value, once.
void LoadCfgEdits(const std::vector<TCfgEdit>& settings);
// The first edit whose trimmed text is empty: its message in a "提示" box, the focus on it, false. True when
// none is empty.
bool CheckRequired(const std::vector<TRequiredEdit>& edits);
// CheckRequired over the settings that must not be empty, in their order.
bool CheckRequiredSettings(const std::vector<TCfgEdit>& settings);
// Each edit's trimmed text into its key, in order: written into the statement as a quoted literal, a
// secret's passed as the statement parameter CfgValue. Database errors reach the caller.
void SaveCfgEdits(const std::vector<TCfgEdit>& settings);
// Runs a save's writes; when one fails the error is shown in a "提示" box, the later writes are not run and
// the result is false.
bool RunSave(const std::function<void()>& writes);

// ShowSettings's window: created without owner, filled with the plug-in object's settings by `fill`, loaded
// from the client's database and returned unshown; freed again when filling or loading raises.
template <class TWindow, class Fill>
forms::TForm* CreateSettingsWindow(Fill fill) {
    Database();  // raises before Init: the window reads the client's database
    auto form = std::make_unique<TWindow>(nullptr);
    fill(*form);
    form->LoadSettings();
    return form.release();
}

}  // namespace core
