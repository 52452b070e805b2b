#include "sf/wmsimpl.h"

#include "core/bills.h"
#include "core/prompt.h"
#include "platform/text/text.h"
#include "sf/wmsinfo.h"

namespace sf {

TWMSImpl::TWMSImpl() : WMSAPI(std::make_unique<core::TWMSAPI>(PostPolicy())) {}
TWMSImpl::~TWMSImpl() = default;

void TWMSImpl::Init(TApplication* application, HostDatabase* database, std::int32_t reserved,
                    HostSession* session, HostServices*) {
    core::BindClient(application, database, reserved, session, nullptr);

    WMSSFURL = core::GetCfgValue("WMSSFURL");
    WMSSFUSERNAME = core::GetCfgValue("WMSSFUSERNAME");
    WMSSFPASSWORD = core::GetCfgValue("WMSSFPASSWORD");
    WMSSFWAREHOUSEID = core::GetCfgValue("WMSSFWAREHOUSEID");
    WMSSFCUSTOMERID = core::GetCfgValue("WMSSFCUSTOMERID");
    WMSSFCUSTID = core::GetCfgValue("WMSSFCUSTID");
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

TAccount TWMSImpl::Account() const {
    return {WMSSFUSERNAME, WMSSFPASSWORD, WMSSFWAREHOUSEID, WMSSFCUSTOMERID};
}

std::string TWMSImpl::PostRequest(const TMessage& message, const std::string& utf8Document) {
    return sf::PostRequest(*WMSAPI, WMSSFURL, Account(), message, utf8Document);
}

bool TWMSImpl::Send(const TMessage& message, const std::string& utf8Document, const core::TCheck& check,
                    const std::function<void(const core::TReply&)>& take) {
    return core::Exchange(*this, PostRequest(message, utf8Document), ReplyWords(), check, take);
}

bool TWMSImpl::WarehouseMapped(const TDataSet& bill) {
    if (!core::FieldText(bill, "WMSWarehouseCode").empty()) return true;
    core::ShowPrompt("Zembrin仓库编码: " + core::FieldText(bill, "WareHouseID") + "\r\n" +
                     "未设置对应的顺丰WMS仓库代码,请在“设置-仓储接口-仓库列表中设置匹配。“");
    return false;
}

std::string TWMSImpl::BuildOrderNoXml(const char* root, const std::string& orderNo, TOrderNo orderNoRule,
                                      const std::string& warehouse, const std::string& caption) {
    TRequestDocument doc(root, "ordernos");
    if (orderNoRule == TOrderNo::IfSet)
        doc.AddIfSet("ORDERNO", orderNo);
    else
        doc.Add("ORDERNO", orderNo);
    doc.Add("WAREHOUSEID", warehouse);
    doc.Add("CUSTOMERID", WMSSFCUSTID);
    return doc.Text(*this, caption);
}

bool RefuseLines(TDataSet& lines, const std::string& goodsCaption, const std::string& ownersText) {
    const std::vector<std::string> missingGoods = core::MissingGoods(lines, "SKU");
    if (!missingGoods.empty()) {
        core::ShowPrompt(goodsCaption + core::JoinIds(missingGoods) + "\r\n" +
                         "未设置对应的顺丰WMS商品资料,请在“设置-仓储接口-商品列表中设置上传。“");
        return true;
    }
    std::vector<std::string> owners;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        std::string owner = core::FieldText(lines, "CustomerID");
        bool known = false;
        for (const auto& o : owners) known = known || text::SameText(o, owner);
        if (!known) owners.push_back(owner);
    }
    if (owners.size() > 1) {
        core::ShowPrompt(ownersText);
        return true;
    }
    return false;
}

}  // namespace sf
