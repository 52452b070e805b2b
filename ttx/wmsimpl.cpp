/*
 * Binds the plug-in object to its host and holds the helpers that its documents and confirmation
 * tables share. Init binds the client and then loads the settings into Link, and both the settings
 * window and BuildCancelXml work from that Link, so Init has to come first.
 */
#include "ttx/wmsimpl.h"

#include "core/bills.h"
#include "core/hostlink.h"
#include "core/query.h"
#include "core/settingswindow.h"
#include "ttx/wmsinfo.h"

namespace ttx {

void TWMSImpl::Init(TApplication* application, HostDatabase* database, std::int32_t reserved,
                    HostSession* session, HostServices*) {
    core::BindClient(application, database, reserved, session, nullptr);
    // Settings saved later in the window do not change Link by themselves, which is why that
    // window tells the user to restart.
    Link.SetSettings(TSettings::Read());
}

forms::TForm* TWMSImpl::ShowSettings() {
    // The form borrows the address of this object's member, so the object must outlive the window.
    return core::CreateSettingsWindow<TfrmWMSTTXInfo>([this](TfrmWMSTTXInfo& form) { form.Link = &Link; });
}

std::string TWMSImpl::BuildCancelXml(const char* rootName, const char* idElement, const std::string& id,
                                     const std::string& wareHouse, const char* logCaption) const {
    xml::Document doc(rootName);
    xml::Element root = doc.Root();
    root.AddChild("Company", Link.Settings().sOwnerCode);
    root.AddChild("WareHouse", wareHouse);
    root.AddChild(idElement, id);
    return LoggedDocument(doc, logCaption);
}

void ExecWithTexts(const std::string& sql, std::initializer_list<std::pair<const char*, std::string>> texts) {
    core::TStatement statement(sql);
    for (const auto& [name, value] : texts) statement.String(name, value);
    statement.Exec();
}

void InsertConfirmDetail(const std::string& table, const char* idColumn, const std::string& company,
                         const std::string& wareHouse, const std::string& id, const TStockInDetails& line) {
    // Table and column names cannot be bound as parameters, so both are joined into the text and
    // must be fixed names from the code. idColumn serves as column and parameter: "X" gives X and
    // :X.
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
