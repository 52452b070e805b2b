#include "sf/wmsimpl.h"

#include "core/prompt.h"
#include "sf/sysinfo.h"
#include "sf/wmsinfo.h"

namespace sf {

TWMSImpl::TWMSImpl() = default;
TWMSImpl::~TWMSImpl() = default;

void TWMSImpl::Init(TApplication* application, HostDatabase* database, std::int32_t reserved,
                    HostSession* session, HostServices*) {
    core::BindClient(application, database, reserved, session, nullptr);
    Database = database;

    WMSSFURL = core::GetCfgValue("WMSSFURL");
    WMSSFUSERNAME = core::GetCfgValue("WMSSFUSERNAME");
    WMSSFPASSWORD = core::GetCfgValue("WMSSFPASSWORD");
    WMSSFWAREHOUSEID = core::GetCfgValue("WMSSFWAREHOUSEID");
    WMSSFCUSTOMERID = core::GetCfgValue("WMSSFCUSTOMERID");
    WMSSFCUSTID = core::GetCfgValue("WMSSFCUSTID");

    TSysInfo& info = *SysInfo;
    info.Database = database;
    info.Reserved = reserved;
    info.Session = session;
    info.WMSInfo = {WMSSFURL, WMSSFUSERNAME, WMSSFPASSWORD, WMSSFWAREHOUSEID, WMSSFCUSTOMERID, WMSSFCUSTID,
                    ""};
}

forms::TForm* TWMSImpl::ShowSettings() {
    return core::CreateSettingsWindow<TfrmWMSSFInfo>([this](TfrmWMSSFInfo& form) {
        form.WMSSFURL = WMSSFURL;
        form.WMSSFUSERNAME = WMSSFUSERNAME;
        form.WMSSFPASSWORD = WMSSFPASSWORD;
        form.WMSSFWAREHOUSEID = WMSSFWAREHOUSEID;
        form.WMSSFCUSTOMERID = WMSSFCUSTOMERID;
        form.WMSSFCUSTID = WMSSFCUSTID;
    });
}

}  // namespace sf

// Shared by the submits of sales orders, stock-in and stock-out bills.

namespace sf {

bool RefuseLines(TDataSet& lines, const std::string& goodsCaption, const std::string& ownersText) {
    std::string missingGoods;
    std::vector<std::string> owners;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        if (lines.FieldByName("SKU").AsString().empty())
            missingGoods += "," + lines.FieldByName("GoodsID").AsString();
        std::string owner = lines.FieldByName("CustomerID").AsString();
        bool known = false;
        for (const auto& o : owners) known = known || text::SameText(o, owner);
        if (!known) owners.push_back(owner);
    }
    if (!missingGoods.empty()) {
        core::ShowPrompt(goodsCaption + missingGoods.substr(1) + "\r\n" +
                         "未设置对应的顺丰WMS商品资料,请在“设置-仓储接口-商品列表中设置上传。“");
        return true;
    }
    if (owners.size() > 1) {
        core::ShowPrompt(ownersText);
        return true;
    }
    return false;
}

}  // namespace sf
