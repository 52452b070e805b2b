#include "core/signing.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "core/formcoding.h"
#include "platform/text/text.h"

namespace core {

std::string Md5Hex(const std::string& text) {
    size_t length = text.find('\0');
    if (length == std::string::npos) length = text.size();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(text.data(), length, digest, &digestLength, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 摘要计算失败");
    std::string hex;
    hex.reserve(digestLength * 2);
    for (unsigned int i = 0; i < digestLength; ++i) {
        hex += HexDigit(digest[i] >> 4);
        hex += HexDigit(digest[i] & 0x0F);
    }
    return hex;
}

std::string BuildSignedRequest(const std::string& partnerId, const std::string& partnerKey,
                               const std::string& bizData, const std::string& serviceType,
                               const std::string& msgType, const std::string& msgId,
                               const std::string& serviceVersion, const std::string& notifyUrl) {
    const std::string document = text::ReplaceAll(bizData, "\r\n", "");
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
