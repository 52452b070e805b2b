#pragma once
// A fake EMS warehouse service: it reads the form body as the real service does, recomputes the sign from
// the received content and the key value it knows, records what it read and answers from a script. A demo or
// a test starts it with `fake::EmsService service("the key");` and sets WMSEMSURL to service.Url().

#include <string>
#include <vector>

#include "tests/support/fake_http.h"
#include "tests/support/fake_service.h"

namespace fake {

// One request as the EMS service read it.
struct EmsRequest {
    Request raw;
    Fields fields;           // the body's fields in the order sent; content form-decoded, the others as sent
    std::string content;     // the decoded content: the request document, UTF-8 as sent
    std::string sign;        // the sign the service computed over the content's code-page bytes and its key
    bool signOk = false;     // the request's sign equals it
    bool contentOk = false;  // the content is one well-formed XML element

    std::string Field(const std::string& name) const;
    std::vector<std::string> FieldNames() const;
};

// What the service answers.
enum class EmsAnswer {
    Success,  // <success>T</success>
    Failure,  // <success>F</success> with code and reason
    Neither,  // no success flag, no code, no reason
    NotXml,   // a plain-text body
};

class EmsService : public ProviderService<EmsRequest> {
public:
    // Once the queued answers run out every request with a good sign is accepted. A request whose sign does
    // not match, or whose content is not XML, is refused ("S01" / "S02") without taking a queued answer.
    explicit EmsService(std::string keyValue);

    using ProviderService::Push;
    // Code and reason are system texts; they travel as UTF-8.
    void Push(EmsAnswer answer, const std::string& code = "", const std::string& reason = "");
    // The next answer exactly as these bytes.
    void PushBody(std::string body);
};

// The reply body of a scripted answer (UTF-8); code and reason are system texts.
std::string EmsReply(EmsAnswer answer, const std::string& code = "", const std::string& reason = "");

// What the service reads from a body: the fields, the decoded content and the sign recomputed with the key.
EmsRequest ReadEmsRequest(const Request& request, const std::string& keyValue);

// The sign of a content (UTF-8) with a key (system text), as the service computes it.
std::string EmsSign(const std::string& utf8Content, const std::string& keyValue);

}  // namespace fake
