/*
 * Plays the HT warehouse service for the client under test. ReadHtRequest decodes the form and
 * recomputes the sign with the partner key; HtService answers a mismatch with SIGN_ERROR and
 * otherwise leaves the reply to the queue or to the plain success it was built with. HtReply and
 * HtInventoryReply make the bodies that a test queues, and HtProductSkus takes a received bizData
 * apart so that a test can check it.
 */
#include "tests/support/fake_ht.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <pugixml.hpp>

#include "platform/text/text.h"

namespace fake {
namespace {

// Encodes each byte except ASCII letters and digits, so "<" becomes "%3C" and a blank "%20", not
// "+". Multi-byte characters are encoded byte by byte.
std::string PercentEncoded(const std::string& bytes) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned, since a byte from 0x80 up could be negative as a plain char, and c >> 4
    // would then index before the start of kHex.
    for (unsigned char c : bytes) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

// toHex writes lower-case digits, and the sign is compared with case, so a client that sends
// upper-case digits is refused.
std::string Md5LowerHex(const std::string& bytes) {
    QByteArray digest = QCryptographicHash::hash(
        QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), QCryptographicHash::Md5);
    return digest.toHex().toStdString();
}

// A plain pointer, so it has to be wrapped in std::string wherever a literal follows it; two char
// pointers cannot be added.
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

}  // namespace

std::string HtRequest::Field(const std::string& name) const {
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return "";
}

// Tells an absent field from one sent empty, which Field cannot.
bool HtRequest::HasField(const std::string& name) const {
    for (const auto& field : fields)
        if (field.first == name) return true;
    return false;
}

std::vector<std::string> HtRequest::FieldNames() const {
    std::vector<std::string> names;
    for (const auto& field : fields) names.push_back(field.first);
    return names;
}

// All values are form-decoded, the sign included, whereas ReadEmsRequest decodes the content only.
HtRequest ReadHtRequest(const Request& request, const std::string& partnerKey) {
    HtRequest read;
    read.raw = request;
    for (const auto& [name, value] : ParseForm(request.body))
        read.fields.emplace_back(name, FormDecode(value));
    read.bizData = read.Field("bizData");
    // The service signs the values as it decoded them, in its own order, with the key it holds.
    const std::string signText =
        "partnerId=" + read.Field("partnerId") + "&bizData=" + read.bizData + "&partnerKey=" + partnerKey +
        "&msgId=" + read.Field("msgId") + "&msgType=" + read.Field("msgType") +
        "&serviceType=" + read.Field("serviceType") + "&serviceVersion=" + read.Field("serviceVersion") +
        "&notifyUrl=" + read.Field("notifyUrl");
    // A field that was not sent still takes part in the signed text, with its name and an empty
    // value.
    read.sign = Md5LowerHex(signText);
    read.signOk = read.HasField("sign") && read.Field("sign") == read.sign;
    return read;
}

std::string HtReply(HtAnswer answer, const std::string& errorCode, const std::string& errorDescription) {
    const std::string code = XmlText(text::ToUtf8(errorCode));
    const std::string description = XmlText(text::ToUtf8(errorDescription));
    // Three answers share this document: as the whole reply, percent-encoded inside bizData, or as
    // nested XML there. In the last two the outer flag says SUCCESS, so only the inner one reveals
    // the failure.
    const std::string refusal = "<response><flag>FAILURE</flag><errorCode>" + code +
                                "</errorCode><errorDescription>" + description +
                                "</errorDescription></response>";
    switch (answer) {
        case HtAnswer::Success:
            return std::string(kDeclaration) + "<response><flag>SUCCESS</flag></response>";
        case HtAnswer::Failure:
            return kDeclaration + refusal;
        case HtAnswer::BizFailureEncoded:
            return std::string(kDeclaration) + "<response><flag>SUCCESS</flag><bizData>" +
                   PercentEncoded(refusal) + "</bizData></response>";
        case HtAnswer::BizFailureRaw:
            return std::string(kDeclaration) + "<response><flag>SUCCESS</flag><bizData>" + refusal +
                   "</bizData></response>";
        case HtAnswer::NotXml:
            return "Service temporarily unavailable";
    }
    return "";
}

// The values are escaped for XML first and the finished document is percent-encoded as a whole, so
// a reader has to decode bizData before parsing it. Without products the reply is still a success,
// with an empty list.
std::string HtInventoryReply(const std::vector<HtStock>& products) {
    std::string business = "<GetProductInventoryResponse><flag>SUCCESS</flag><products>";
    for (const HtStock& stock : products)
        business += "<product><skuCode>" + XmlText(text::ToUtf8(stock.skuCode)) +
                    "</skuCode><normalQuantity>" + XmlText(text::ToUtf8(stock.normalQuantity)) +
                    "</normalQuantity><defectiveQuantity>" + XmlText(text::ToUtf8(stock.defectiveQuantity)) +
                    "</defectiveQuantity></product>";
    business += "</products></GetProductInventoryResponse>";
    return std::string(kDeclaration) + "<response><flag>SUCCESS</flag><bizData>" + PercentEncoded(business) +
           "</bizData></response>";
}

// Expects bizData already decoded, as HtRequest holds it. Text that does not parse gives an empty
// list; a product without skuCode gives an empty entry, so the entries still line up with the
// products. The root's name is not checked.
std::vector<std::string> HtProductSkus(const std::string& bizData) {
    pugi::xml_document doc;
    std::vector<std::string> skus;
    if (!doc.load_string(bizData.c_str())) return skus;
    for (pugi::xml_node product : doc.document_element().child("products").children("product"))
        skus.push_back(product.child_value("skuCode"));
    return skus;
}

HtService::HtService(std::string partnerKey)
    : ProviderService(
          "/ht/api", [partnerKey](const Request& request) { return ReadHtRequest(request, partnerKey); },
          Answer(200, HtReply(HtAnswer::Success)),
          [](const HtRequest& read) -> std::optional<Answer> {
              // Returning nullopt passes the request on to the scripted answers.
              if (read.signOk) return std::nullopt;
              return Answer(200, HtReply(HtAnswer::Failure, "SIGN_ERROR", "sign check failed"));
          }) {}

void HtService::Push(HtAnswer answer, const std::string& errorCode, const std::string& errorDescription) {
    PushBody(HtReply(answer, errorCode, errorDescription));
}

void HtService::PushBody(std::string body) { Push(Answer(200, std::move(body))); }

}  // namespace fake
