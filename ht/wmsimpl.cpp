#include "ht/wmsimpl.h"

#include "core/bills.h"
#include "core/signing.h"
#include "ht/wmsinfo.h"
#include "platform/text/text.h"

namespace ht {

TWMSImpl::TWMSImpl() : WMSAPI(std::make_unique<core::TWMSAPI>(PostPolicy())) {}
TWMSImpl::~TWMSImpl() = default;

void TWMSImpl::Init(TApplication* application, HostDatabase* database, std::int32_t reserved,
                    HostSession* session, HostServices*) {
    core::BindClient(application, database, reserved, session, nullptr);

    WMSHTURL = core::GetCfgValue("WMSHTURL");
    WMSHTPartnerId = core::GetCfgValue("WMSHTPartnerId");
    WMSHTPartnerKey = core::GetCfgValue("WMSHTPartnerKey");
    WMSHTWAREHOUSEID = core::GetCfgValue("WMSHTWAREHOUSEID");
    WMSHTCUSTOMERID = core::GetCfgValue("WMSHTCUSTOMERID");
}

forms::TForm* TWMSImpl::ShowSettings() {
    return core::CreateSettingsWindow<TfrmWMSHTInfo>([this](TfrmWMSHTInfo& form) {
        form.pWmsApi = WMSAPI.get();
        form.sServiceUrl = WMSHTURL;
        form.sPartnerId = WMSHTPartnerId;
        form.sPartnerKey = WMSHTPartnerKey;
        form.sWarehouseCode = WMSHTWAREHOUSEID;
        form.sCustomerCode = WMSHTCUSTOMERID;
    });
}

bool TWMSImpl::BillExists(const char* table, const char* idColumn, std::int32_t id) {
    return core::BillExists({table, idColumn}, id);
}

bool TWMSImpl::SendRequest(const std::string& bizData, const char* serviceType, const char* msgType,
                           const std::string& msgId, const TReplyWords& words) {
    const std::string body = core::BuildSignedRequest(WMSHTPartnerId, WMSHTPartnerKey, bizData, serviceType,
                                                      msgType, msgId, "1.0", "");
    return CheckReply(WMSAPI->Post(WMSHTURL, body), words, IsDebug);
}

}  // namespace ht
