#pragma once
// Request signs: the MD5 digest they are made of, and the partner-signed form body (the HT plug-in's).

#include <string>

namespace core {

// The digest of the text's bytes up to its first zero byte, as 32 upper-case hexadecimal digits.
std::string Md5Hex(const std::string& text);

// The form body of a partner-signed request: the business document, the routing fields, the partner id and
// the lower-case MD5 sign over them and the partner key. The key signs only; it never travels. bizData is
// the request document as UTF-8; its CR LF pairs are dropped before it is signed and sent. Raises (from
// UrlEncode) when an encoded value would be too long to send.
std::string BuildSignedRequest(const std::string& partnerId, const std::string& partnerKey,
                               const std::string& bizData, const std::string& serviceType,
                               const std::string& msgType, const std::string& msgId,
                               const std::string& serviceVersion, const std::string& notifyUrl);

}  // namespace core
