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

// The characters XML 1.0 allows: no control characters but tab, line feed and carriage return, no
// surrogates, not U+FFFE and U+FFFF, nothing beyond U+10FFFF.
bool IsXmlChar(unsigned long cp) {
    if (cp < 0x20) return cp == '\t' || cp == '\n' || cp == '\r';
    return (cp < 0xD800) || (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Of well-formed UTF-8 (no surrogates, nothing beyond U+10FFFF), only these can be forbidden characters.
bool HasForbiddenCharacter(std::string_view utf8) {
    for (unsigned char c : utf8)
        if (c < 0x20 && !IsXmlChar(c)) return true;
    return utf8.find("\xEF\xBF\xBE") != std::string_view::npos ||
           utf8.find("\xEF\xBF\xBF") != std::string_view::npos;
}

// The loader decodes "&#" digits ";" and "&#x" hex digits ";" and leaves any other "&#" as text. Run over a
// value loaded with its references left undecoded, this finds one that names a forbidden character.
bool HasForbiddenReference(const char* s) {
    for (const char* amp = std::strstr(s, "&#"); amp; amp = std::strstr(amp + 2, "&#")) {
        const char* p = amp + 2;
        const bool hex = *p == 'x';
        if (hex) ++p;
        const char* digits = p;
        unsigned long cp = 0;
        for (;; ++p) {
            int digit;
            if (*p >= '0' && *p <= '9')
                digit = *p - '0';
            else if (hex && *p >= 'a' && *p <= 'f')
                digit = *p - 'a' + 10;
            else if (hex && *p >= 'A' && *p <= 'F')
                digit = *p - 'A' + 10;
            else
                break;
            // Past U+10FFFF the exact value no longer matters; stop before it can wrap round.
            if (cp <= 0x10FFFF) cp = cp * (hex ? 16 : 10) + digit;
        }
        if (p != digits && *p == ';' && !IsXmlChar(cp)) return true;
    }
    return false;
}

// The node after this one in document order below root, null after the last; depth follows the step (one
// more into a first child, one less for each level left). Every walk of a reply goes this way, never by
// recursion: a reply may nest deeper than any stack.
pugi::xml_node NextInOrder(pugi::xml_node node, const pugi::xml_node& root, int& depth) {
    if (pugi::xml_node child = node.first_child()) {
        ++depth;
        return child;
    }
    for (; node != root; node = node.parent(), --depth)
        if (pugi::xml_node sibling = node.next_sibling()) return sibling;
    return {};
}

// No warehouse reply nests more than a few levels; one that nests deeper than this is no reply. pugixml
// loads, writes, copies and frees a tree without recursion, but removing a node and evaluating XPath recurse
// with its depth: the limit bounds those too.
constexpr int kMaxDepth = 256;

// No element nested deeper than kMaxDepth (the root element is at depth 1), no reference to a forbidden
// character.
bool TreeIsAcceptable(const pugi::xml_document& doc) {
    int depth = 1;
    for (pugi::xml_node node = doc.first_child(); node; node = NextInOrder(node, doc, depth)) {
        if (node.type() == pugi::node_element && depth > kMaxDepth) return false;
        if (node.type() == pugi::node_pcdata && HasForbiddenReference(node.value())) return false;
        for (pugi::xml_attribute attribute : node.attributes())
            if (HasForbiddenReference(attribute.value())) return false;
    }
    return true;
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

// The names from below the root down to the element that would be named name, joined by "/".
std::string PathBelowRoot(pugi::xml_node parent, const std::string& name) {
    std::string path = name;
    for (; parent && parent.parent().type() == pugi::node_element; parent = parent.parent())
        path = std::string(parent.name()) + "/" + path;
    return path;
}

}  // namespace

EForbiddenText::EForbiddenText(const std::string& field)
    : std::runtime_error("字段[" + field + "]含有控制字符,不能发送。"), Field(field) {}

Element Element::AddChild(const std::string& name) { return Element(node_.append_child(name.c_str())); }

Element Element::AddChild(const std::string& name, const std::string& ansiValue) {
    const std::string utf8 = text::ToUtf8(ansiValue);
    // pugixml takes the value up to its first NUL: the rest would vanish without a word.
    if (HasForbiddenCharacter(utf8)) throw EForbiddenText(PathBelowRoot(node_, name));
    Element child = AddChild(name);
    if (!utf8.empty()) child.node_.append_child(pugi::node_pcdata).set_value(utf8.c_str());
    return child;
}

void AddIfAny(Element parent, const std::string& name, const std::string& ansiValue) {
    if (!ansiValue.empty()) parent.AddChild(name, ansiValue);
}

Document::Document(const std::string& rootName) { doc_.append_child(rootName.c_str()); }

Element Document::Root() { return Element(doc_.document_element()); }

std::string Document::Text() const {
    // Written behind the declaration in one string: a large document is not copied again to put it in front.
    StringWriter writer;
    writer.out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    doc_.save(writer, "", kWriteFlags, pugi::encoding_utf8);
    writer.out += "\r\n";
    return std::move(writer.out);
}

bool LoadReply(const std::string& utf8, pugi::xml_document& doc) {
    doc.reset();
    if (!text::IsValidUtf8(utf8) || HasForbiddenCharacter(utf8)) return false;
    // As a fragment, pugixml keeps the text it would otherwise drop silently beside the root element.
    constexpr unsigned kParse = pugi::parse_default | pugi::parse_fragment | pugi::parse_declaration |
                                pugi::parse_comments | pugi::parse_pi;
    // A first load leaves the references as written, to find those naming characters the text may not hold
    // raw either (decoded, &#0; would even cut the text short unseen), and a reply nested too deep.
    if (!doc.load_buffer(utf8.data(), utf8.size(), kParse & ~pugi::parse_escapes, pugi::encoding_utf8) ||
        !TreeIsAcceptable(doc) || !doc.load_buffer(utf8.data(), utf8.size(), kParse, pugi::encoding_utf8) ||
        !TopLevelIsWellFormed(utf8, doc)) {
        doc.reset();
        return false;
    }
    return true;
}

std::string WriteRaw(const pugi::xml_document& doc) {
    // A copy holding what the reply says: its declaration, elements with their attributes, and texts.
    pugi::xml_document said;
    pugi::xml_node into = said;
    int depth = 1;
    for (pugi::xml_node node = doc.first_child(); node;) {
        pugi::xml_node copy;
        switch (node.type()) {
            case pugi::node_element:
                copy = into.append_child(node.name());
                for (pugi::xml_attribute attribute : node.attributes()) copy.append_copy(attribute);
                break;
            case pugi::node_pcdata:
            case pugi::node_cdata:
                // An empty CDATA section is no text, as an empty element holds none.
                if (*node.value()) into.append_child(pugi::node_pcdata).set_value(node.value());
                break;
            case pugi::node_declaration:
                into.append_copy(node);
                break;
            default:
                break;
        }
        const int was = depth;
        node = NextInOrder(node, doc, depth);
        // Only an element has children; going up, the copy goes up as many levels.
        if (depth > was) into = copy;
        for (int up = was - depth; up > 0; --up) into = into.parent();
    }
    return Write(said);
}

bool IsHtmlPage(const pugi::xml_document& doc) {
    const std::string_view name = doc.document_element().name();
    const size_t colon = name.rfind(':');
    return text::SameText(colon == std::string_view::npos ? name : name.substr(colon + 1), "html");
}

bool NodeNameIs(const pugi::xml_node& node, const char* name) { return std::strcmp(node.name(), name) == 0; }

std::string AnsiText(const pugi::xml_node& node) {
    std::string utf8;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) utf8 += child.value();
    return text::FromUtf8(utf8);
}

}  // namespace xml
