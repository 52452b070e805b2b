#pragma once
// The form body of every HT request: the business document, the routing fields, the partner id and the MD5
// sign over them and the partner key. The key signs only; it never travels.

#include <string>

namespace core {

// bizData is the request document as UTF-8; its CR LF pairs are dropped before it is signed and sent.
// Raises (from UrlEncode) when an encoded value would be too long to send.
std::string BuildSignedRequest(const std::string& partnerId, const std::string& partnerKey,
                               const std::string& bizData, const std::string& serviceType,
                               const std::string& msgType, const std::string& msgId,
                               const std::string& serviceVersion, const std::string& notifyUrl);

}  // namespace core
