#include "sf/wmsinfo.h"

#include <QVBoxLayout>

#include "core/prompt.h"
#include "sf/servicelink.h"

namespace sf {
namespace {

const core::TMappingWords kWords{
    .carrierTable = "G_Wms_SF_LogisticInfo",
    .carrierNote = "注:WMS承运商代码请联系顺丰负责人提供分配",
    .warehouseTable = "G_Wms_SF_WareHouseList",
    .warehouseNote = "注:WMS仓库代码请联系顺丰负责人提供分配",
    .dllName = "WmsLinkSF.dll",
};

bool IsMobileNumber(const std::string& tel) {
    if (tel.size() != 11) return false;
    for (char c : tel)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

TfrmWMSSFInfo::TfrmWMSSFInfo(QWidget* owner)
    : core::TSettingsWindow(kWords, "顺丰仓储接口配置", 640, 446, owner) {
    ts4 = pgcMain->AddPage("ts4", "系统基础配置");
    BuildBasePage();

    core::TListPage carriers =
        AddCarrierPage("TabSheet1", "btnLogisAdd", "btnLogisExport", [this] { btnLogisAddClick(); });
    TabSheet1 = carriers.page;
    btnLogisAdd = carriers.buttons[0];
    btnLogisExport = carriers.buttons[1];
    TabSheet1->OnShow = [this] { TabSheet1Show(); };

    core::TListPage warehouses =
        AddWarehousePage("ts5", "SpeedButton3", "SpeedButton4", [this] { SpeedButton3Click(); });
    ts5 = warehouses.page;
    SpeedButton3 = warehouses.buttons[0];
    SpeedButton4 = warehouses.buttons[1];

    BuildSupplierPage();
    BuildGoodsPage();
    pgcMain->OnChange = [this] { pgcMainChange(); };
}

void TfrmWMSSFInfo::BuildBasePage() {
    auto* page = new QVBoxLayout(ts4);
    page->setContentsMargins(10, 8, 10, 8);

    core::TSettingsGroup group(ts4, "grpSFBSet");
    grpSFBSet = group.box;
    edtURL = group.AddEdit("edtURL", "平台地址：");
    edtUserName = group.AddEdit("edtUserName", "用户名：");
    edtPassword = group.AddEdit("edtPassword", "密码：");
    forms::SetPasswordChar(edtPassword, '*');
    edtWarehouseID = group.AddEdit("edtWarehouseID", "仓库ID：");
    edtCustID = group.AddEdit("edtCustID", "货主ID：");
    group.AddNote(
        "注：平台地址,用户名,密码,仓库ID,货主ID由顺丰公司分配,请与顺丰公司联系,仓库ID指数据传输的WMS");
    group.AddNote("物理仓库,如WH01");
    edtCustomerid = group.AddEdit("edtCustomerid", "客户ID：");
    group.AddNote("注：客户ID, 指定接口的客户, 由顺丰公司分配,请与顺丰公司联系,如WMSQT");
    edtDefaultTel = group.AddEdit("edtDefaultTel", "默认收件电话：", false);
    group.AddNote("注：出库单没有收件人电话时使用,11位手机号码,不填则用13800000000", false);
    page->addWidget(grpSFBSet);

    AddBasePageFoot(ts4, page, "*注：郑重提醒,修改配置后需要重启Zembrin3.1客户端",
                    [this] { btnSaveClick(); });
}

void TfrmWMSSFInfo::LoadSettings() {
    ShowDebugFlag();
    LoadCarrierList();
    LoadWarehouseList();
    core::LoadCfgEdits(SettingEdits());
}

std::vector<core::TCfgEdit> TfrmWMSSFInfo::SettingEdits() const {
    const auto& keys = kSettingKeys;
    return {core::SettingEdit(keys, &TSettings::WMSSFURL, edtURL, "请输入平台地址!"),
            core::SettingEdit(keys, &TSettings::WMSSFUSERNAME, edtUserName, "请输入用户名!"),
            core::SettingEdit(keys, &TSettings::WMSSFPASSWORD, edtPassword, "请输入密码!"),
            core::SettingEdit(keys, &TSettings::WMSSFWAREHOUSEID, edtWarehouseID, "请输入仓库ID!"),
            core::SettingEdit(keys, &TSettings::WMSSFCUSTID, edtCustID, "请输入货主ID!"),
            core::SettingEdit(keys, &TSettings::WMSSFCUSTOMERID, edtCustomerid, "请输入客户ID!"),
            // Empty keeps the built-in number.
            {.key = kDefaultTelKey, .edit = edtDefaultTel}};
}

void TfrmWMSSFInfo::pgcMainChange() {
    if (pgcMain->ActivePage() == ts3)
        LoadCustomerList("VE");
    else if (pgcMain->ActivePage() == ts2)
        LoadSkuList();
}

void TfrmWMSSFInfo::TabSheet1Show() { LoadCarrierList(); }

void TfrmWMSSFInfo::btnSaveClick() {
    const std::vector<core::TCfgEdit> settings = SettingEdits();
    if (!core::CheckRequiredSettings(settings)) return;
    const std::string tel = forms::TrimmedText(edtDefaultTel);
    if (!tel.empty() && !IsMobileNumber(tel)) {
        core::ShowPrompt("默认收件电话须为11位手机号码!");
        forms::FocusIfCan(edtDefaultTel);
        return;
    }
    core::RunSave([&] {
        core::SaveCfgEdits(settings);
        SaveDebugFlag();
    });
}

void TfrmWMSSFInfo::btnLogisAddClick() { EditCarrierMapping(); }

void TfrmWMSSFInfo::SpeedButton3Click() { EditWarehouseMapping(); }

}  // namespace sf
