/*
 * Builds the EMS settings window from three pages: the service settings, the warehouse mapping and
 * the carrier mapping. The constructor only creates the widgets; LoadSettings fills them
 * afterwards. SettingEdits ties the four service edits to their settings, and both loading and
 * saving go through it. The buttons of the list pages lead to the inherited mapping editors or to
 * ExportListView, which depends on the client's support library.
 */
#include "ems/wmsinfo.h"

#include <QLayout>
#include <QVBoxLayout>

#include "core/hostlink.h"
#include "ems/servicelink.h"

namespace ems {
namespace {

// SubmitTrade joins these same two tables for an order's carrier and warehouse codes, so a table
// renamed here has to be renamed in its statement too.
const core::TMappingWords kWords{
    .carrierTable = "G_Wms_EMS_LogisticInfo",
    .carrierNote = "注:WMS承运商代码请联系EMS负责人提供分配",
    .warehouseTable = "G_Wms_EMS_WareHouseList",
    .warehouseNote = "注:WMS仓库代码请联系EMS负责人提供分配",
    .carrierPageNote = core::kCarrierPageNote,
    .warehousePageNote = core::kWarehousePageNote,
    .dllName = "WmsLinkEMS.dll",
};

}  // namespace

TfrmWMSEMSInfo::TfrmWMSEMSInfo(QWidget* owner)
    : core::TSettingsWindow(kWords, "EMS仓储接口配置", 644, 446, owner) {
    ts4 = pgcMain->AddPage("ts4", "基础配置");
    // Lays its widgets out on ts4, so the page has to exist first.
    BuildBasePage();

    // The buttons come back by position: the first edits the mapping, the second exports the list.
    // The carrier page below follows the same order.
    core::TListPage warehouses = AddWarehousePage(
        "ts1", "SpeedButton3", "SpeedButton4", [this] { SpeedButton3Click(); },
        [this] { SpeedButton4Click(); });
    ts1 = warehouses.page;
    SpeedButton3 = warehouses.buttons[0];
    SpeedButton4 = warehouses.buttons[1];

    core::TListPage carriers = AddCarrierPage(
        "ts2", "btnLogisAdd", "btnLogisExport", [this] { btnLogisAddClick(); },
        [this] { btnLogisExportClick(); });
    ts2 = carriers.page;
    btnLogisAdd = carriers.buttons[0];
    btnLogisExport = carriers.buttons[1];
}

void TfrmWMSEMSInfo::BuildBasePage() {
    auto* page = new QVBoxLayout(ts4);
    // Narrow side margins: the longest note holds a line of the window's width, and wrapped it would leave
    // its last character on a line of its own.
    page->setContentsMargins(4, 8, 4, 8);

    core::TSettingsGroup group(ts4, "grpSet");
    grpSet = group.box;
    const QMargins inside = grpSet->layout()->contentsMargins();
    grpSet->layout()->setContentsMargins(3, inside.top(), 3, inside.bottom());
    edtURL = group.AddEdit("edtURL", "WMS平台地址：");
    edtKeyValue = group.AddEdit("edtKeyValue", "EMS加密键值：");
    forms::SetPasswordChar(edtKeyValue, '*');
    edtAppKey = group.AddEdit("edtAppKey", "EMS仓库唯一标识：");
    group.AddNote(
        "注：WMS平台地址、EMS加密键值(keyValue)、EMS仓库唯一标识由EMS公司分配提供,请联系EMS快递公司获取,");
    group.AddNote("如WMS联调测试环境下的EMS加密键值(keyValue)为wobzakuf");
    edtOwnerCode = group.AddEdit("edtOwnerCode", "EMS货主编码：");
    group.AddNote("注：EMS货主编码由EMS快递公司分配提供,请联系EMS快递公司获取");
    page->addWidget(grpSet);

    AddBasePageFoot(ts4, page, "", [this] { btnSaveClick(); });
}

void TfrmWMSEMSInfo::LoadSettings() {
    ShowDebugFlag();
    LoadCarrierList();
    LoadWarehouseList();
    core::LoadCfgEdits(SettingEdits());
}

// The edits must already exist, so BuildBasePage has to run first. A setting listed here is
// loaded, checked and saved together with the rest; one left out takes part in none of these.
std::vector<core::TCfgEdit> TfrmWMSEMSInfo::SettingEdits() const {
    const auto& keys = kSettingKeys;
    // The key value signs every request: a secret, it never becomes part of a statement's text.
    return {core::SettingEdit(keys, &TSettings::WMSEMSURL, edtURL, "请输入WMS平台地址!"),
            core::SettingEdit(keys, &TSettings::WMSEMSkeyValue, edtKeyValue, "请输入EMS加密键值!"),
            core::SettingEdit(keys, &TSettings::WMSEMSAppKey, edtAppKey, "请输入EMS仓库唯一标识!"),
            core::SettingEdit(keys, &TSettings::WMSEMSOwnerCode, edtOwnerCode, "请输入EMS货主编码!")};
}

// The required settings are checked before anything is written, so a failed check leaves the
// stored settings and the debug switch as they were.
void TfrmWMSEMSInfo::btnSaveClick() {
    const std::vector<core::TCfgEdit> settings = SettingEdits();
    if (!core::CheckRequiredSettings(settings)) return;
    core::RunSave([&] {
        core::SaveCfgEdits(settings);
        SaveDebugFlag();
    });
}

void TfrmWMSEMSInfo::SpeedButton3Click() { EditWarehouseMapping(); }

void TfrmWMSEMSInfo::SpeedButton4Click() { ExportListView(lvWareHouseList); }

void TfrmWMSEMSInfo::btnLogisAddClick() { EditCarrierMapping(); }

void TfrmWMSEMSInfo::btnLogisExportClick() { ExportListView(lvLogistic); }

void TfrmWMSEMSInfo::ExportListView(forms::TListView* list) {
    // A client that gave no services object (or none yet) has no support library to export with.
    const core::THostLink* link = core::HostLink();
    // The link is tested before its Services because the link itself can be null.
    if (!link || !link->Services) return;
    HostSupport* support = link->Services->LoadSupport("Vospelt.dll");
    if (!support) return;
    support->ExportList(forms::Application(), list);
}

}  // namespace ems
