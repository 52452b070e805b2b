/*
 * Takes a recorded form post apart into its fields and a parsed XML tree, and builds the canned
 * replies, good and broken, that a test can script. ParseSfRequest fills an SfRequest once; its
 * accessors then walk the fields or the tree, so they depend on that step. Text read from the tree
 * is turned from UTF-8 into system text by Children and ChildText, and SfXml turns system text
 * back into UTF-8 on the way out. SfService hands the parser and the default reply to its base
 * class.
 */
#include "tests/support/fake_sf.h"

#include <stdexcept>

#include "platform/text/text.h"

namespace fake {
namespace {

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

}  // namespace

Fields Children(const pugi::xml_node& element) {
    Fields out;
    // Comments and bare text are skipped, and repeated names stay as separate entries. An element
    // that holds only other elements gets an empty text.
    for (pugi::xml_node child : element.children())
        if (child.type() == pugi::node_element)
            out.emplace_back(child.name(), text::FromUtf8(child.text().get()));
    return out;
}

std::string ChildText(const pugi::xml_node& element, const char* name) {
    return text::FromUtf8(element.child(name).text().get());
}

std::string SfRequest::Field(const std::string& name) const {
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return "";
}

std::vector<std::string> SfRequest::FieldNames() const {
    std::vector<std::string> names;
    for (const auto& field : fields) names.push_back(field.first);
    return names;
}

Fields SfRequest::HeaderFields() const {
    Fields out;
    for (const auto& field : Children(Header()))
        if (field.first != "detailsItem") out.push_back(field);
    return out;
}

std::vector<Fields> SfRequest::Lines() const {
    std::vector<Fields> out;
    for (pugi::xml_node line : Header().children("detailsItem")) out.push_back(Children(line));
    return out;
}

SfRequest ParseSfRequest(const Request& request) {
    SfRequest out;
    out.http = request;
    out.fields = ParseForm(request.body);
    out.method = out.Field("mothed");
    out.messageId = out.Field("messageid");
    out.stdNo = out.Field("stdno");
    out.xml = FormDecode(out.Field("xml"));
    // Shared ownership lets copies of the request use one tree, since an xml_document cannot be
    // copied.
    auto doc = std::make_shared<pugi::xml_document>();
    if (!doc->load_buffer(out.xml.data(), out.xml.size(), pugi::parse_default | pugi::parse_declaration,
                          pugi::encoding_utf8))
        doc->reset();
    // After a failed parse the tree is empty: Root and Header give null nodes, and HeaderFields
    // and Lines come back empty.
    out.doc = doc;
    return out;
}

Answer SfXml(const std::string& inner) {
    return Answer(200, std::string(kDeclaration) + "<Response>" + text::ToUtf8(inner) + "</Response>");
}

Answer SfSuccess() { return SfXml("<returnFlag>1</returnFlag>"); }

Answer SfRefusal(const std::string& code, const std::string& description) {
    return SfXml("<returnFlag>0</returnFlag><returnCode>" + code + "</returnCode><returnDesc>" + description +
                 "</returnDesc>");
}

Answer SfRefusalWithoutTexts() { return SfXml("<returnFlag>0</returnFlag>"); }

Answer HtmlPage() {
    // The status is 200, so only the body shows that this is no reply: p and br are never closed.
    return Answer(200,
                  "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Gateway</title></head>"
                  "<body><p>returnFlag<br>1</body></html>",
                  "text/html");
}

Answer InvalidUtf8() {
    // "<returnDesc>成功</returnDesc>" left in the code page: not UTF-8.
    return Answer(200, std::string(kDeclaration) +
                           "<Response><returnFlag>1</returnFlag><returnDesc>成功</returnDesc></Response>");
}

Answer TwoRoots() {
    // A reader that stops at the first root sees a plain success here.
    return Answer(200,
                  std::string(kDeclaration) + "<Response><returnFlag>1</returnFlag></Response><Response/>");
}

Answer ServerError() { return Answer(500, "<html><body>Internal Server Error</body></html>", "text/html"); }

Answer Slow(Answer answer, int delayMs) {
    answer.delayMs = delayMs;
    return answer;
}

SfService::SfService() : ProviderService("/sfwms", ParseSfRequest, SfSuccess()) {}

std::string ClosedUrl() { return "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/sfwms"; }

}  // namespace fake
