#include "tests/support/fake_sf.h"

#include <stdexcept>

#include "platform/text/text.h"

namespace fake {
namespace {

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

}  // namespace

Fields Children(const pugi::xml_node& element) {
    Fields out;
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
    auto doc = std::make_shared<pugi::xml_document>();
    if (!doc->load_buffer(out.xml.data(), out.xml.size(), pugi::parse_default | pugi::parse_declaration,
                          pugi::encoding_utf8))
        doc->reset();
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
    return Answer(200,
                  std::string(kDeclaration) + "<Response><returnFlag>1</returnFlag></Response><Response/>");
}

Answer ServerError() { return Answer(500, "<html><body>Internal Server Error</body></html>", "text/html"); }

Answer Slow(Answer answer, int delayMs) {
    answer.delayMs = delayMs;
    return answer;
}

SfService::SfService() : default_(SfSuccess()) {
    http_.SetHandler([this](const Request& request) { return Serve(request); });
}

Answer SfService::Serve(const Request& request) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        if (!queue_.empty()) {
            Answer answer = std::move(queue_.front());
            queue_.pop_front();
            return answer;
        }
        if (!handler_) return default_;
        handler = handler_;
    }
    return handler(ParseSfRequest(request));
}

void SfService::Push(Answer answer) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(answer));
}

void SfService::SetHandler(Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void SfService::SetDefault(Answer answer) {
    std::lock_guard lock(mutex_);
    default_ = std::move(answer);
}

std::vector<SfRequest> SfService::Requests() const {
    std::vector<SfRequest> out;
    for (const Request& request : http_.Requests()) out.push_back(ParseSfRequest(request));
    return out;
}

SfRequest SfService::Last() const {
    std::vector<Request> requests = http_.Requests();
    if (requests.empty()) throw std::runtime_error("the fake SF service got no request");
    return ParseSfRequest(requests.back());
}

std::string ClosedUrl() { return "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/sfwms"; }

}  // namespace fake
