#pragma once
// The fake SF warehouse service: a recording HTTP service that takes every form body apart (fields in order,
// the xml field decoded and parsed) and answers from a script, with success as the default answer.

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "tests/support/fake_http.h"
#include "tests/support/fake_service.h"

namespace fake {

// One request to the SF service, taken apart.
struct SfRequest {
    Request http;           // as received
    Fields fields;          // the form fields in order, values raw (still encoded)
    std::string method;     // "mothed", raw
    std::string messageId;  // "messageid", raw
    std::string stdNo;      // "stdno", raw
    std::string xml;        // the "xml" field decoded: the document's bytes (UTF-8)
    // The document parsed as UTF-8; empty when it does not parse.
    std::shared_ptr<const pugi::xml_document> doc;

    // The raw value of the first field of that name, "" when there is none.
    std::string Field(const std::string& name) const;
    std::vector<std::string> FieldNames() const;
    pugi::xml_node Root() const { return doc->document_element(); }
    // The element inside "data": "wmsSOHeaders", "wmsASNHeaders", "ordernos", ...
    pugi::xml_node Header() const { return Root().child("data").first_child(); }
    // The header's children but its "detailsItem" lines, and the lines.
    Fields HeaderFields() const;
    std::vector<Fields> Lines() const;
};

// Takes a recorded request apart.
SfRequest ParseSfRequest(const Request& request);

// The child elements of an element, in order: name and text (in the system code page).
Fields Children(const pugi::xml_node& element);
// The text of the first child element of that name (system code page); "" when there is none.
std::string ChildText(const pugi::xml_node& element, const char* name);

// Replies. Texts given are system texts; the service sends them in UTF-8.
Answer SfXml(const std::string& inner);  // a UTF-8 document with root "Response" around the inner text
Answer SfSuccess();                      // <returnFlag>1</returnFlag>
Answer SfRefusal(const std::string& code, const std::string& description);
Answer SfRefusalWithoutTexts();  // <returnFlag>0</returnFlag>, no returnCode, no returnDesc
Answer HtmlPage();               // a proxy's error page, not well-formed XML
Answer InvalidUtf8();            // a success document with code page bytes inside
Answer TwoRoots();               // two root elements, the first a success
Answer ServerError();            // HTTP 500
Answer Slow(Answer answer, int delayMs);

// Success is the default answer.
class SfService : public ProviderService<SfRequest> {
public:
    SfService();
};

// An address where nothing listens.
std::string ClosedUrl();

}  // namespace fake
