#include "platform/xml/xml.h"

#include <cstring>
#include <string_view>

#include "platform/text/text.h"

namespace xml {
namespace {

class StringWriter : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
    std::string out;
};

constexpr unsigned kWriteFlags = pugi::format_raw | pugi::format_no_declaration;

std::string Write(const pugi::xml_document& doc) {
    StringWriter writer;
    doc.save(writer, "", kWriteFlags, pugi::encoding_utf8);
    return std::move(writer.out);
}

// XML 1.0 allows no control characters but tab, line feed and carriage return.
bool HasControlCharacter(std::string_view bytes) {
    for (unsigned char c : bytes)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return true;
    return false;
}

bool IsBlank(const char* s) {
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
    return true;
}

// The top level must hold exactly one element, no text, and a declaration only as the very first thing.
bool TopLevelIsWellFormed(std::string_view utf8, const pugi::xml_document& doc) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (utf8.substr(0, kBom.size()) == kBom) utf8.remove_prefix(kBom.size());
    int elements = 0;
    bool first = true;
    for (pugi::xml_node node : doc.children()) {
        switch (node.type()) {
            case pugi::node_element:
                ++elements;
                break;
            case pugi::node_pcdata:
                if (!IsBlank(node.value())) return false;
                break;
            case pugi::node_cdata:
                return false;
            case pugi::node_declaration: {
                if (!first || utf8.substr(0, 5) != "<?xml") return false;
                pugi::xml_attribute encoding = node.attribute("encoding");
                if (encoding && !text::SameText(encoding.value(), "UTF-8")) return false;
                break;
            }
            default:
                break;
        }
        first = false;
    }
    return elements == 1;
}

}  // namespace

Element Element::AddChild(const std::string& name) { return Element(node_.append_child(name.c_str())); }

Element Element::AddChild(const std::string& name, const std::string& ansiValue) {
    Element child = AddChild(name);
    if (!ansiValue.empty())
        child.node_.append_child(pugi::node_pcdata).set_value(text::ToUtf8(ansiValue).c_str());
    return child;
}

Document::Document(const std::string& rootName) { doc_.append_child(rootName.c_str()); }

Element Document::Root() { return Element(doc_.document_element()); }

std::string Document::Text() const {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + Write(doc_) + "\r\n";
}

bool LoadReply(const std::string& utf8, pugi::xml_document& doc) {
    doc.reset();
    if (!text::IsValidUtf8(utf8) || HasControlCharacter(utf8)) return false;
    // As a fragment, pugixml keeps the text it would otherwise drop silently beside the root element.
    constexpr unsigned kParse = pugi::parse_default | pugi::parse_fragment | pugi::parse_declaration |
                                pugi::parse_comments | pugi::parse_pi;
    pugi::xml_parse_result result = doc.load_buffer(utf8.data(), utf8.size(), kParse, pugi::encoding_utf8);
    if (!result || !TopLevelIsWellFormed(utf8, doc)) {
        doc.reset();
        return false;
    }
    return true;
}

std::string WriteRaw(const pugi::xml_document& doc) { return Write(doc); }

bool NodeNameIs(const pugi::xml_node& node, const char* name) { return std::strcmp(node.name(), name) == 0; }

std::string AnsiText(const pugi::xml_node& node) {
    std::string utf8;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) utf8 += child.value();
    return text::FromUtf8(utf8);
}

}  // namespace xml
