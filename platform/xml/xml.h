#pragma once
// Request documents and strict reply loading on pugixml.

#include <pugixml.hpp>
#include <stdexcept>
#include <string>

namespace xml {

// A text a request document cannot carry: it holds NUL or another control character XML 1.0 forbids. The
// document is not sent at all rather than sent with the text cut or changed. Field: the element's path below
// the root ("recipient/name"); what(): the user's text naming it, a system text.
class EForbiddenText : public std::runtime_error {
public:
    explicit EForbiddenText(const std::string& field);
    const std::string Field;
};

// An element of a request document. Elements hold child elements or one text, never attributes.
class Element {
public:
    // Names are ASCII. The value is a system text (code page 936); it is stored as UTF-8. An empty value
    // adds no text, so the element is written "<name/>". A value holding a character XML forbids raises
    // EForbiddenText, the element not added.
    Element AddChild(const std::string& name);
    Element AddChild(const std::string& name, const std::string& ansiValue);

private:
    friend class Document;
    explicit Element(pugi::xml_node node) : node_(node) {}
    pugi::xml_node node_;
};

// Adds the child only when the value is not empty: the element is left out rather than written "<name/>".
void AddIfAny(Element parent, const std::string& name, const std::string& ansiValue);

class Document {
public:
    explicit Document(const std::string& rootName);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Element Root();

    // UTF-8: "<?xml version="1.0" encoding="UTF-8"?>", CR LF, the elements without added white space, CR LF.
    std::string Text() const;

private:
    pugi::xml_document doc_;
};

// Loads a reply, refusing what a validating parser refuses and pugixml alone would take: bytes that are
// not UTF-8, a declared encoding other than UTF-8, a declaration anywhere but at the very start, control
// characters, text beside the root element, and anything but exactly one root element. A reply nesting its
// elements deeper than any warehouse reply does (256 levels) is refused too. Comments, processing
// instructions and the declaration are kept; white space between elements is not. On failure the
// document is left empty.
bool LoadReply(const std::string& utf8, pugi::xml_document& doc);

// The reply's text as its checks read it, UTF-8: the declaration (when it has one), the elements with their
// attributes and the texts, without added white space. Comments and processing instructions are left out,
// so words of acceptance inside them are not found; a CDATA section is written as the text it holds, so a
// refusal inside one reads as a refusal. Markup characters in texts come out escaped ("&amp;"); character
// references come out as the characters.
std::string WriteRaw(const pugi::xml_document& doc);

// True when the document is an HTML or XHTML page: its document element is named html, in any letter case,
// with or without a prefix or namespace. A page is what a proxy or a portal answers in a service's place;
// whatever words it holds, it is never a service's reply.
bool IsHtmlPage(const pugi::xml_document& doc);

// True when the node's name is the text exactly, letter case included.
bool NodeNameIs(const pugi::xml_node& node, const char* name);

// The text held directly by an element (its text and CDATA children joined), as a system text.
std::string AnsiText(const pugi::xml_node& node);

}  // namespace xml
