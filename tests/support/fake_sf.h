#pragma once
// The fake SF warehouse service: a recording HTTP service that takes every form body apart (fields in order,
// the xml field decoded and parsed) and answers from a script, with success as the default answer.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "tests/support/fake_http.h"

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

class SfService {
public:
    using Handler = std::function<Answer(const SfRequest&)>;

    SfService();
    SfService(const SfService&) = delete;
    SfService& operator=(const SfService&) = delete;

    std::string Url() const { return http_.Url("/sfwms"); }

    // Each request takes the next queued answer; when the queue is empty the handler answers, and without a
    // handler the default answer (success until changed).
    void Push(Answer answer);
    void SetHandler(Handler handler);
    void SetDefault(Answer answer);

    std::vector<SfRequest> Requests() const;
    SfRequest Last() const;  // the newest request; raises when there is none
    std::size_t Count() const { return http_.Requests().size(); }

    HttpService& Http() { return http_; }

private:
    Answer Serve(const Request& request);

    HttpService http_;
    mutable std::mutex mutex_;
    std::deque<Answer> queue_;
    Handler handler_;
    Answer default_;
};

// An address where nothing listens.
std::string ClosedUrl();

}  // namespace fake
