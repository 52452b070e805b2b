/*
 * Builds the pages of the settings window and moves the base page's values between the stored
 * settings and the edits. The constructor creates the pages and hooks up the page change last;
 * LoadSettings fills them afterwards. Loading and saving both go through the list from
 * SettingEdits, so a field added there is covered by both.
 */
#include "ttx/wmsinfo.h"

#include <QVBoxLayout>

namespace ttx {
namespace {

const core::TMappingWords kWords{
    .carrierTable = "G_Wms_TTX_LogisticInfo",
    .carrierNote = "注:WMS承运商代码请联系通天晓公司提供分配",
    .warehouseTable = "G_Wms_TTX_WareHouseList",
    .warehouseNote = "注:WMS仓库代码请联系通天晓公司提供分配",
    .carrierPageNote = core::kCarrierPageNote,
    .warehousePageNote = core::kWarehousePageNote,
    .dllName = "WmsLinkTTX.dll",
};

}  // namespace

TfrmWMSTTXInfo::TfrmWMSTTXInfo(QWidget* owner)
    : core::TSettingsWindow(kWords, "浙江EMS仓储(通天晓)接口配置", 644, 446, owner) {
    ts4 = pgcMain->AddPage("ts4", "基础配置");
    BuildBasePage();

    core::TListPage warehouses =
        AddWarehousePage("ts1", "SpeedButton3", "SpeedButton4", [this] { SpeedButton3Click(); });
    ts1 = warehouses.page;
    // The buttons come back in the order their names were passed: index 0 is the one with the
    // click handler given above.
    SpeedButton3 = warehouses.buttons[0];
    SpeedButton4 = warehouses.buttons[1];

    core::TListPage carriers =
        AddCarrierPage("ts2", "btnLogisAdd", "btnLogisExport", [this] { btnLogisAddClick(); });
    ts2 = carriers.page;
    btnLogisAdd = carriers.buttons[0];
    btnLogisExport = carriers.buttons[1];

    BuildGoodsPage();
    // Set after the pages are built: ts3 is null until then, and the handler compares the active
    // page with it.
    pgcMain->OnChange = [this] { pgcMainChange(); };
}

void TfrmWMSTTXInfo::BuildBasePage() {
    auto* page = new QVBoxLayout(ts4);
    page->setContentsMargins(10, 8, 10, 8);

    core::TSettingsGroup group(ts4, "grpSet");
    grpSet = group.box;
    edtURL = group.AddEdit("edtURL", "WMS平台地址：");
    group.AddNote("注：WMS平台地址由通天晓公司分配提供,请联系通天晓公司获取");
    edtOwnerCode = group.AddEdit("edtOwnerCode", "货主编码：");
    group.AddNote("注：货主编码由通天晓公司分配提供,请联系通天晓公司获取");
    page->addWidget(grpSet);

    AddBasePageFoot(ts4, page, "*注：郑重提醒,修改配置后需要重启Zembrin客户端", [this] { btnSaveClick(); });
}

void TfrmWMSTTXInfo::LoadSettings() {
    ShowDebugFlag();
    LoadCarrierList();
    LoadWarehouseList();
    core::LoadCfgEdits(SettingEdits());
}

// The list takes the edit pointers as they are at the call, so BuildBasePage must have run before.
std::vector<core::TCfgEdit> TfrmWMSTTXInfo::SettingEdits() const {
    return {core::SettingEdit(kSettingKeys, &TSettings::sServiceUrl, edtURL, "请输入WMS平台地址!"),
            core::SettingEdit(kSettingKeys, &TSettings::sOwnerCode, edtOwnerCode, "请输入货主编码!")};
}

void TfrmWMSTTXInfo::pgcMainChange() {
    // The goods search runs on each change to the goods page, so its list is not limited to what
    // an earlier visit found.
    if (pgcMain->ActivePage() == ts3) btnSearchClick();
}

void TfrmWMSTTXInfo::btnSaveClick() {
    const std::vector<core::TCfgEdit> settings = SettingEdits();
    // When the check fails, nothing is written, neither the edits nor the debug flag.
    if (!core::CheckRequiredSettings(settings)) return;
    core::RunSave([&] {
        core::SaveCfgEdits(settings);
        SaveDebugFlag();
    });
}

void TfrmWMSTTXInfo::SpeedButton3Click() { EditWarehouseMapping(); }

void TfrmWMSTTXInfo::btnLogisAddClick() { EditCarrierMapping(); }

}  // namespace ttx
