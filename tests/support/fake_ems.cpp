/*
 * Plays the receiving end of the EMS exchange. ReadEmsRequest turns an HTTP request into an
 * EmsRequest and judges its sign and content; the check handed to ProviderService then refuses a
 * wrong sign before it looks at the content, or returns nullopt so that a queued or the default
 * answer goes out. EmsReply builds the scripted bodies, and both Push and PushBody end in the base
 * class's queue.
 */
#include "tests/support/fake_ems.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <pugixml.hpp>

#include "platform/text/text.h"
#include "platform/xml/xml.h"

namespace fake {
namespace {

QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// The first field of that name wins; an absent one reads like an empty one.
std::string EmsRequest::Field(const std::string& name) const {
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return "";
}

std::vector<std::string> EmsRequest::FieldNames() const {
    std::vector<std::string> names;
    for (const auto& field : fields) names.push_back(field.first);
    return names;
}

std::string EmsSign(const std::string& utf8Content, const std::string& keyValue) {
    // The service signs the content in the client's code page, as the plug-in does.
    const QByteArray digest =
        QCryptographicHash::hash(Bytes(text::FromUtf8(utf8Content) + keyValue), QCryptographicHash::Md5);
    // Base64 is applied to the 32 hex digits as text, not to the 16 digest bytes, so a sign is 44
    // characters long.
    return digest.toHex().toBase64().toStdString();
}

EmsRequest ReadEmsRequest(const Request& request, const std::string& keyValue) {
    EmsRequest read;
    read.raw = request;
    // Only the content is form-encoded; the sign may hold "+" and "/" as they are.
    for (const auto& [name, value] : ParseForm(request.body))
        read.fields.emplace_back(name, name == "content" ? FormDecode(value) : value);
    read.content = read.Field("content");
    read.sign = EmsSign(read.content, keyValue);
    // A request without a sign reads as empty here and cannot match.
    read.signOk = read.Field("sign") == read.sign;
    pugi::xml_document doc;
    // Being well-formed is not enough: the root element must also be the first node of the parsed
    // document.
    read.contentOk = xml::LoadReply(read.content, doc) && doc.first_child() == doc.document_element();
    return read;
}

std::string EmsReply(EmsAnswer answer, const std::string& code, const std::string& reason) {
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    switch (answer) {
        case EmsAnswer::Success:
            return declaration + "<response><success>T</success></response>";
        case EmsAnswer::Failure:
            return declaration + "<response><success>F</success><code>" + XmlText(text::ToUtf8(code)) +
                   "</code><reason>" + XmlText(text::ToUtf8(reason)) + "</reason></response>";
        case EmsAnswer::Neither:
            return declaration + "<response><success>F</success></response>";
        case EmsAnswer::NotXml:
            return "Service temporarily unavailable";
    }
    return "";
}

// The lambda holds its own copy of the key, because it runs long after this parameter is gone.
EmsService::EmsService(std::string keyValue)
    : ProviderService(
          "/ems/api", [keyValue](const Request& request) { return ReadEmsRequest(request, keyValue); },
          Answer(200, EmsReply(EmsAnswer::Success)),
          [](const EmsRequest& read) -> std::optional<Answer> {
              if (!read.signOk) return Answer(200, EmsReply(EmsAnswer::Failure, "S01", "签名错误"));
              if (!read.contentOk) return Answer(200, EmsReply(EmsAnswer::Failure, "S02", "报文格式错误"));
              return std::nullopt;
          }) {}

void EmsService::Push(EmsAnswer answer, const std::string& code, const std::string& reason) {
    PushBody(EmsReply(answer, code, reason));
}

void EmsService::PushBody(std::string body) { Push(Answer(200, std::move(body))); }

}  // namespace fake
