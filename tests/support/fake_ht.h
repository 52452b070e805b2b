#pragma once
// A fake HT warehouse service: it reads the signed form body as the real service does, checks the sign with
// the partner key it knows, records what it read and answers from a script. A demo or a test starts it with
// `fake::HtService service("the key");` and sets WMSHTURL to service.Url(); it serves until destroyed.

#include <string>
#include <vector>

#include "tests/support/fake_http.h"
#include "tests/support/fake_service.h"

namespace fake {

// One request as the HT service read it.
struct HtRequest {
    Request raw;
    Fields fields;        // the body's fields in the order sent, values form-decoded
    std::string bizData;  // the decoded business document, UTF-8 as sent
    std::string sign;     // the sign the service computed: lower-case MD5 of the sign text with its key
    bool signOk = false;  // the request's sign equals it

    // The decoded value of the first field of that name; "" when there is none.
    std::string Field(const std::string& name) const;
    bool HasField(const std::string& name) const;
    std::vector<std::string> FieldNames() const;
};

// What the service answers.
enum class HtAnswer {
    Success,            // <flag>SUCCESS</flag>
    Failure,            // outer <flag>FAILURE</flag> with errorCode and errorDescription
    BizFailureEncoded,  // outer SUCCESS; bizData holds the refusal document percent-encoded
    BizFailureRaw,      // outer SUCCESS; bizData holds the refusal document as plain elements
    NotXml,             // a plain-text body
};

class HtService : public ProviderService<HtRequest> {
public:
    // Once the queued answers run out every request with a good sign is accepted. A request whose sign does
    // not match is refused (outer FAILURE "SIGN_ERROR") without taking a queued answer.
    explicit HtService(std::string partnerKey);

    using ProviderService::Push;
    // Code and description are system texts; they travel as UTF-8.
    void Push(HtAnswer answer, const std::string& errorCode = "", const std::string& errorDescription = "");
    // The next answer exactly as these bytes.
    void PushBody(std::string body);
};

// The stock of one goods as GetProductInventory answers it; texts in the system code page.
struct HtStock {
    std::string skuCode;
    std::string normalQuantity;
    std::string defectiveQuantity;
};

// An accepted GetProductInventory: bizData holds, percent-encoded, a products element with one product
// (skuCode, normalQuantity, defectiveQuantity) per stock.
std::string HtInventoryReply(const std::vector<HtStock>& products);

// The skuCode of each product of a SyncProductInfo or GetProductInventory document (UTF-8), in order.
std::vector<std::string> HtProductSkus(const std::string& bizData);

// The reply body of a scripted answer (UTF-8); code and description are system texts.
std::string HtReply(HtAnswer answer, const std::string& errorCode = "",
                    const std::string& errorDescription = "");

// What the service reads from a body: the decoded fields, bizData and the sign recomputed with the key.
HtRequest ReadHtRequest(const Request& request, const std::string& partnerKey);

}  // namespace fake
