/*
 * Connects the plug-in object to its client, opens the settings window and provides two helpers
 * for the bill operations: the order type lookup and the cancel document. Init comes before any
 * operation, as it gives Link the settings the documents draw on.
 */
#include "ems/wmsimpl.h"

#include "core/hostlink.h"
#include "core/settingswindow.h"
#include "ems/wmsinfo.h"
#include "platform/xml/xml.h"

namespace ems {

void TWMSImpl::Init(TApplication* application, HostDatabase* database, std::int32_t reserved,
                    HostSession* session, HostServices* services) {
    core::BindClient(application, database, reserved, session, services);
    Link.SetSettings(TSettings::Read());
}

forms::TForm* TWMSImpl::ShowSettings() {
    return core::CreateSettingsWindow<TfrmWMSEMSInfo>([](TfrmWMSEMSInfo&) {});
}

// When several rows match, the one the query opens on counts; the statement sets no order.
std::string TWMSImpl::GetOrderTypeCode(const std::string& typeName, const std::string& type) {
    core::TQuery query("select order_type_code from G_Wms_EMS_OrderType where order_type=" +
                       core::QuotedStr(type) + " and order_type_name=" + core::QuotedStr(typeName));
    const TDataSet& ds = query.DataSet();
    return ds.IsEmpty() ? std::string() : core::FieldText(ds, "order_type_code");
}

// The owner code comes from the link's settings, so callers pass only the warehouse code and the
// number.
std::string TWMSImpl::BuildCancelXml(const std::string& warehouseCode, const char* idElement,
                                     const std::string& id, const char* logCaption) {
    xml::Document doc("RequestCancelOrder");
    xml::Element root = doc.Root();
    root.AddChild("warehouse_code", warehouseCode);
    root.AddChild("owner_code", Link.Settings().WMSEMSOwnerCode);
    root.AddChild(idElement, id);
    return LoggedDocument(doc, logCaption);
}

}  // namespace ems
