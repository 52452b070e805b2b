#include "ttx/wmsimpl.h"

#include "core/bills.h"
#include "core/hostlink.h"
#include "core/settingswindow.h"
#include "ttx/wmsinfo.h"

namespace ttx {

TWMSImpl::TWMSImpl() : pWmsApi(std::make_unique<TWMSAPI>()) {}
TWMSImpl::~TWMSImpl() = default;

void TWMSImpl::Init(TApplication* application, HostDatabase* database, std::int32_t reserved,
                    HostSession* session, HostServices*) {
    core::BindClient(application, database, reserved, session, nullptr);
    // Neither is checked: an empty address or owner code shows when a request fails.
    sServiceUrl = core::GetCfgValue("TTXWMSURL");
    sOwnerCode = core::GetCfgValue("TTXWMSOwnerCode");
}

forms::TForm* TWMSImpl::ShowSettings() {
    return core::CreateSettingsWindow<TfrmWMSTTXInfo>([this](TfrmWMSTTXInfo& form) {
        form.pWmsApi = pWmsApi.get();
        form.sServiceUrl = sServiceUrl;
        form.sOwnerCode = sOwnerCode;
    });
}

std::string TWMSImpl::Finish(const xml::Document& doc, const char* logCaption) const {
    std::string document = doc.Text();
    DebugLogUtf8(logCaption, document);
    return document;
}

std::string TWMSImpl::BuildCancelXml(const char* rootName, const char* idElement, const std::string& id,
                                     const std::string& wareHouse, const char* logCaption) const {
    xml::Document doc(rootName);
    xml::Element root = doc.Root();
    root.AddChild("Company", sOwnerCode);
    root.AddChild("WareHouse", wareHouse);
    root.AddChild(idElement, id);
    return Finish(doc, logCaption);
}

bool TWMSImpl::Send(const TSender& sender, const std::string& document) {
    return CheckReply(sender, pWmsApi->Post(sServiceUrl, kMessageFrom, sender.Subject, document), IsDebug);
}

void ExecWithTexts(const std::string& sql, std::initializer_list<std::pair<const char*, std::string>> texts) {
    core::TStatement statement(sql);
    for (const auto& [name, value] : texts) statement.String(name, value);
    statement.Exec();
}

void InsertConfirmDetail(const std::string& table, const char* idColumn, const std::string& company,
                         const std::string& wareHouse, const std::string& id, const TStockInDetails& line) {
    const std::string sql =
        "Insert into " + table + "(CompanyID, WareHouseID, " + idColumn +
        ", ItemCode, ItemName, ItemCount, ItemStatus) values (:CompanyID, :WareHouseID, :" + idColumn +
        ", :ItemCode, :ItemName, :ItemCount, :ItemStatus)";
    core::TStatement(sql)
        .String("CompanyID", company)
        .String("WareHouseID", wareHouse)
        .String(idColumn, id)
        .String("ItemCode", line.Item)
        .String("ItemName", line.ItemName)
        .Currency("ItemCount", line.ItemCount.empty() ? std::string("0") : line.ItemCount)
        .Integer("ItemStatus", line.ItemStatus == "1" ? 1 : 0)
        .Exec();
}

}  // namespace ttx
