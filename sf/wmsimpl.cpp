/*
 * Connects the SF client to its host and gives the bill code two shared tools. Init binds the host
 * objects and then loads the settings into Link, from which BuildOrderNoXml takes the owner id for
 * cancels and queries, so Init has to run first. RefuseLines guards the submits: it returns true
 * when lines may not go out, and the caller then stops.
 */
#include "sf/wmsimpl.h"

#include "core/bills.h"
#include "core/hostlink.h"
#include "core/prompt.h"
#include "core/settingswindow.h"
#include "platform/text/text.h"
#include "sf/wmsinfo.h"

namespace sf {

void TWMSImpl::Init(TApplication* application, HostDatabase* database, std::int32_t reserved,
                    HostSession* session, HostServices*) {
    core::BindClient(application, database, reserved, session, nullptr);
    Link.SetSettings(TSettings::Read());
}

forms::TForm* TWMSImpl::ShowSettings() {
    return core::CreateSettingsWindow<TfrmWMSSFInfo>([this](TfrmWMSSFInfo& form) { form.Link = &Link; });
}

std::string TWMSImpl::BuildOrderNoXml(const char* root, const std::string& orderNo, TOrderNo orderNoRule,
                                      const std::string& warehouse, const std::string& caption) {
    TRequestDocument doc(root, "ordernos");
    if (orderNoRule == TOrderNo::IfSet)
        doc.AddIfSet("ORDERNO", orderNo);
    else
        doc.Add("ORDERNO", orderNo);
    doc.Add("WAREHOUSEID", warehouse);
    doc.Add("CUSTOMERID", Link.Settings().WMSSFCUSTID);
    return doc.Text(IsDebug, caption);
}

bool RefuseLines(TDataSet& lines, const std::string& goodsCaption, const std::string& ownersText) {
    // A line without goods stands in the list as an empty entry.
    if (core::RefuseMissingGoods(lines, {.Code = "SKU", .ListUnnamed = true}, goodsCaption,
                                 "未设置对应的顺丰WMS商品资料,请在“设置-仓储接口-商品列表中设置上传。“"))
        return true;
    // Owners are compared without regard to case: sf01, SF01 and sf02 make two owners, and the
    // bill is refused.
    std::vector<std::string> owners;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        std::string owner = core::FieldText(lines, "CustomerID");
        bool known = false;
        for (const auto& o : owners) known = known || text::SameText(o, owner);
        if (!known) owners.push_back(owner);
    }
    // An empty set of lines yields no owner and passes this test.
    if (owners.size() > 1) {
        core::ShowPrompt(ownersText);
        return true;
    }
    return false;
}

}  // namespace sf
