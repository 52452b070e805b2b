#include "ems/wmsimpl.h"

#include "core/pluginentry.h"
#include "ems/protocol.h"
#include "ems/wmsinfo.h"

namespace ems {

namespace {

// No log lines; a failure reports one fixed text.
const core::TPostPolicy& PostPolicy() {
    static const core::TPostPolicy policy{.TimeoutMs = 20000, .FailureText = "获取接口发生异常！"};
    return policy;
}

}  // namespace

TWMSImpl::TWMSImpl() : WMSAPI(std::make_unique<core::TWMSAPI>(PostPolicy())) {}
TWMSImpl::~TWMSImpl() = default;

void TWMSImpl::Init(TApplication* application, HostDatabase* database, std::int32_t reserved,
                    HostSession* session, HostServices* services) {
    core::BindClient(application, database, reserved, session, services);

    WMSEMSURL = core::GetCfgValue("WMSEMSURL");
    WMSEMSAppKey = core::GetCfgValue("WMSEMSAppKey");
    WMSEMSkeyValue = core::GetCfgValue("WMSEMSkeyValue");
    WMSEMSOwnerCode = core::GetCfgValue("WMSEMSOwnerCode");
}

forms::TForm* TWMSImpl::ShowSettings() {
    return core::CreateSettingsWindow<TfrmWMSEMSInfo>([](TfrmWMSEMSInfo&) {});
}

std::string TWMSImpl::GetOrderTypeCode(const std::string& typeName, const std::string& type) {
    core::TQuery query("select order_type_code from G_Wms_EMS_OrderType where order_type=" +
                       core::QuotedStr(type) + " and order_type_name=" + core::QuotedStr(typeName));
    return query->RecordCount() != 0 ? query->FieldByName("order_type_code").AsString() : std::string();
}

bool TWMSImpl::Send(const std::string& document, const TPosterWords& words) {
    const std::string body = BuildEmsRequest(WMSEMSAppKey, document, words.Service, WMSEMSkeyValue);
    return core::Exchange(*this, WMSAPI->Post(WMSEMSURL, body), ReplyWords(), Check(words));
}

std::string TWMSImpl::BuildCancelXml(const std::string& warehouseCode, const char* idElement,
                                     const std::string& id, const char* logCaption) {
    xml::Document doc("RequestCancelOrder");
    xml::Element root = doc.Root();
    root.AddChild("warehouse_code", warehouseCode);
    root.AddChild("owner_code", WMSEMSOwnerCode);
    root.AddChild(idElement, id);
    return LoggedText(doc, logCaption);
}

std::string TWMSImpl::LoggedText(const xml::Document& doc, const char* logCaption) const {
    const std::string document = doc.Text();
    DebugLogUtf8(logCaption, document);
    return document;
}

}  // namespace ems
