#include "core/signedrequest.h"

#include "core/global.h"
#include "core/hosthelpers.h"
#include "core/md5.h"
#include "platform/text/text.h"

namespace core {

std::string BuildSignedRequest(const std::string& partnerId, const std::string& partnerKey,
                               const std::string& bizData, const std::string& serviceType,
                               const std::string& msgType, const std::string& msgId,
                               const std::string& serviceVersion, const std::string& notifyUrl) {
    const std::string document = ReplaceAll(bizData, "\r\n", "");
    // The service recomputes the sign from the raw values, so nothing in the sign text is encoded.
    const std::string signText = "partnerId=" + partnerId + "&bizData=" + document +
                                 "&partnerKey=" + partnerKey + "&msgId=" + msgId + "&msgType=" + msgType +
                                 "&serviceType=" + serviceType + "&serviceVersion=" + serviceVersion +
                                 "&notifyUrl=" + notifyUrl;
    const std::string sign = text::LowerCase(Md5Hex(signText));
    return "bizData=" + UrlEncode(document) + "&msgType=" + UrlEncode(msgType) +
           "&serviceType=" + UrlEncode(serviceType) + "&msgId=" + UrlEncode(msgId) +
           "&notifyUrl=" + UrlEncode(notifyUrl) + "&serviceVersion=" + UrlEncode(serviceVersion) +
           "&partnerId=" + UrlEncode(partnerId) + "&sign=" + UrlEncode(sign);
}

}  // namespace core
