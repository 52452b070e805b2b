/*
 * Builds the settings window's base and carrier pages, fills them from the client's tables and
 * saves the edits. LoadSettings fills the warehouse list first and then selects the stored
 * warehouse in it. Saving checks the required edits and the warehouse before anything is written.
 * The warehouse travels as an id: it is the data of the list item, and its text form is what gets
 * stored. The goods page is refreshed when its tab is opened, not when the window loads.
 */
#include "ht/wmsinfo.h"

#include <QVBoxLayout>
#include <cstdint>
#include <optional>

#include "core/prompt.h"
#include "core/query.h"
#include "platform/text/text.h"

namespace ht {
namespace {

// HT runs one warehouse, named by a setting, so the window maps no warehouse codes.
const core::TMappingWords kWords{
    .carrierTable = "G_Wms_HT_LogisticInfo",
    .carrierNote = "",
    .warehouseTable = "",
    .warehouseNote = "",
    .dllName = "WmsLinkHT.dll",
};

// The served warehouse as stored: one whole number, or none for anything else (the window writes one id or
// nothing, but the row is the client's and may hold a list or damaged text).
bool StoredWarehouse(const std::string& stored, std::int32_t& id) {
    // "12" gives 12, while "3,5" is refused as a whole rather than read as 3. On refusal id keeps
    // the caller's value.
    const std::optional<long long> value = text::ReadWhole(text::Trim(stored), INT32_MIN, INT32_MAX);
    if (!value) return false;
    id = static_cast<std::int32_t>(*value);
    return true;
}
}  // namespace

void TDropDownList::showPopup() {
    // The handler runs before the base class opens the list, so items it adds are already in the
    // popup.
    if (OnDropDown) forms::RunHandler(OnDropDown);
    QComboBox::showPopup();
}

TfrmWMSHTInfo::TfrmWMSHTInfo(QWidget* owner)
    : core::TSettingsWindow(kWords, "汇通仓储接口配置", 644, 449, owner) {
    // The pages are built in tab order: base 0, carriers 1, goods 2. pgcMainChange tests for index
    // 2, so a page put in before the goods page would break that test.
    ts4 = pgcMain->AddPage("ts4", "基础配置");
    BuildBasePage();

    core::TListPage carriers = AddCarrierPage(
        "ts1", "SpeedButton2", "SpeedButton3", [this] { SpeedButton2Click(); },
        [this] { SpeedButton3Click(); });
    ts1 = carriers.page;
    SpeedButton2 = carriers.buttons[0];
    SpeedButton3 = carriers.buttons[1];
    // A double click on the list maps the carrier as "承运商匹配" does.
    lvLogistic->OnDblClick = [this] { lvLogisticDblClick(); };

    BuildGoodsPage();
    // Assigned last, so that adding the pages cannot start a goods refresh on a half-built window.
    pgcMain->OnChange = [this] { pgcMainChange(); };
}

void TfrmWMSHTInfo::BuildBasePage() {
    auto* page = new QVBoxLayout(ts4);
    page->setContentsMargins(10, 8, 10, 8);

    core::TSettingsGroup group(ts4, "grpSFBSet");
    grpSFBSet = group.box;
    chkEnable = new QCheckBox(forms::ToQString("启用"), grpSFBSet);
    chkEnable->setObjectName("chkEnable");
    group.AddRow(chkEnable, "");
    cbbWareHouse = new TDropDownList(grpSFBSet);
    cbbWareHouse->setObjectName("cbbWareHouse");
    cbbWareHouse->setMaxVisibleItems(20);
    // Opening the list retries the fill if it is still empty, for example because no warehouse
    // qualified when the window loaded.
    cbbWareHouse->OnDropDown = [this] { cbbWareHouseDropDown(); };
    group.AddRow(cbbWareHouse, "选择仓库：");
    group.AddNote("注：选择该仓库启用WMS系统");
    edtURL = group.AddEdit("edtURL", "百世平台URL地址：");
    edtUserName = group.AddEdit("edtUserName", "合作伙伴ID：");
    edtPassword = group.AddEdit("edtPassword", "合作伙伴验证码：");
    forms::SetPasswordChar(edtPassword, '*');
    edtWarehouseID = group.AddEdit("edtWarehouseID", "仓库代码：");
    group.AddNote("注：仓库代码,指WMS物理仓库代码, 由百世汇通公司分配提供,如EC_XM_WH");
    edtCustomerid = group.AddEdit("edtCustomerid", "客户代码：");
    group.AddNote("注：客户代码, 指商家编码(卖家编码), 由百世汇通公司分配提供,如85000310");
    page->addWidget(grpSFBSet);
    Label4 = AddBasePageFoot(ts4, page, "*注：郑重提醒,修改配置后需要重启Zembrin客户端",
                             [this] { btnSaveClick(); });
    Label4->setObjectName("Label4");
}

void TfrmWMSHTInfo::LoadSettings() {
    ShowDebugFlag();
    // Has to come before the selection below: FindWarehouseIndex searches the items, and in an
    // empty list it would find nothing.
    cbbWareHouseDropDown();
    LoadCarrierList();
    core::LoadCfgEdits(SettingEdits());
    core::TQuery query("select * from G_Cfg_DodUve where DllName=" + core::QuotedStr(kWords.dllName));
    const TDataSet& ds = query.DataSet();
    // Without a row for this DLL the check box and the warehouse stay as they were built:
    // unchecked and nothing chosen.
    if (ds.IsEmpty()) return;
    chkEnable->setChecked(ds.FieldByName("bEnable").AsInteger() == 1);
    const std::string stored = core::FieldText(ds, "WarehouseList");
    std::int32_t id = 0;
    // Damaged text and an id that is not in the list, such as a warehouse blocked since the last
    // save, both end as -1, which shows no choice. The user then has to pick a warehouse before
    // saving with the box checked.
    if (!stored.empty())
        cbbWareHouse->setCurrentIndex(StoredWarehouse(stored, id) ? FindWarehouseIndex(id) : -1);
}

std::vector<core::TCfgEdit> TfrmWMSHTInfo::SettingEdits() const {
    // Loading, the required check and saving all go through this one list, so a setting added here
    // takes part in all three.
    const auto& keys = kSettingKeys;
    return {core::SettingEdit(keys, &TSettings::WMSHTURL, edtURL, "请输入百世平台URL地址!"),
            core::SettingEdit(keys, &TSettings::WMSHTPartnerId, edtUserName, "请输入合作伙伴ID!"),
            core::SettingEdit(keys, &TSettings::WMSHTPartnerKey, edtPassword, "请输入合作伙伴验证码!"),
            core::SettingEdit(keys, &TSettings::WMSHTWAREHOUSEID, edtWarehouseID, "请输入仓库代码!"),
            core::SettingEdit(keys, &TSettings::WMSHTCUSTOMERID, edtCustomerid, "请输入客户代码!")};
}

void TfrmWMSHTInfo::cbbWareHouseDropDown() {
    // Filled only once. A second fill would double the items, and the reset at the end would drop
    // the user's choice.
    if (cbbWareHouse->count() > 0) return;
    core::TQuery query("select * from G_Cfg_WareHouseList \t\twhere bBlockUp=0 and WarehouseType=1");
    TDataSet& ds = query.DataSet();
    for (ds.First(); !ds.Eof(); ds.Next())
        cbbWareHouse->addItem(
            forms::ToQString(core::FieldText(ds, "WarehouseName")),
            QVariant::fromValue(static_cast<int>(ds.FieldByName("WarehouseID").AsInteger())));
    // Qt selects the first item added to an empty combo box. Without this reset a warehouse nobody
    // chose would look chosen and could be saved.
    cbbWareHouse->setCurrentIndex(-1);
}

int TfrmWMSHTInfo::FindWarehouseIndex(std::int32_t warehouseId) const {
    for (int i = 0; i < cbbWareHouse->count(); ++i)
        if (cbbWareHouse->itemData(i).toInt() == warehouseId) return i;
    return -1;
}

void TfrmWMSHTInfo::btnSaveClick() {
    const std::vector<core::TCfgEdit> settings = SettingEdits();
    if (!core::CheckRequiredSettings(settings)) return;
    const bool enabled = chkEnable->isChecked();
    if (enabled && text::Trim(forms::FromQString(cbbWareHouse->currentText())).empty()) {
        core::ShowPrompt("请选择仓库!");
        forms::FocusIfCan(cbbWareHouse);
        return;
    }
    // The chosen item's own id: two warehouses of the same name are still two.
    std::int32_t warehouseId = 0;
    // 0 stands for no warehouse. With the box unchecked it stays 0 and an empty text is stored,
    // whatever the list shows; with the box checked and item 12 chosen, "12" is stored.
    if (enabled) {
        const int index = cbbWareHouse->currentIndex();
        warehouseId = index < 0 ? 0 : cbbWareHouse->itemData(index).toInt();
        if (warehouseId == 0) {
            forms::Application()->ShowMessage("仓库无效！");
            forms::FocusIfCan(cbbWareHouse);
            return;
        }
    }
    core::RunSave([&] {
        core::SaveCfgEdits(settings);
        StoreServedWarehouses(warehouseId != 0 ? text::IntToStr(warehouseId) : "");
        SaveDebugFlag();
    });
}

void TfrmWMSHTInfo::SpeedButton2Click() { EditCarrierMapping(); }

// The carrier list is not exported: the button does nothing.
void TfrmWMSHTInfo::SpeedButton3Click() {}

void TfrmWMSHTInfo::lvLogisticDblClick() { SpeedButton2Click(); }

void TfrmWMSHTInfo::pgcMainChange() {
    // Runs each time the goods page becomes current, so the list is read anew on every visit.
    if (pgcMain->currentIndex() == 2) RefreshGoodsList();
}

}  // namespace ht
