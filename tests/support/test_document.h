#pragma once
// A request document as a provider service reads it, for assertions on its elements.

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/xml/xml.h"

namespace support {

class TDocument {
public:
    explicit TDocument(const std::string& utf8) { loaded_ = xml::LoadReply(utf8, doc_); }
    bool Loaded() const { return loaded_; }
    pugi::xml_node Root() const { return doc_.document_element(); }

    // The text of the element at the path below the root, as a system text; nullopt when there is none.
    std::optional<std::string> Value(const std::string& path) const {
        pugi::xml_node node = Root().first_element_by_path(path.c_str());
        if (!node) return std::nullopt;
        return xml::AnsiText(node);
    }

    static std::vector<std::string> ChildNames(pugi::xml_node node) {
        std::vector<std::string> names;
        for (pugi::xml_node child : node.children()) names.push_back(child.name());
        return names;
    }

    // Each child of the root's `details`, its elements as "name=value" in order.
    std::vector<std::vector<std::string>> Details() const {
        std::vector<std::vector<std::string>> rows;
        for (pugi::xml_node detail : Root().child("details").children()) {
            std::vector<std::string> values;
            for (pugi::xml_node value : detail.children())
                values.push_back(std::string(value.name()) + "=" + xml::AnsiText(value));
            rows.push_back(values);
        }
        return rows;
    }

private:
    pugi::xml_document doc_;
    bool loaded_ = false;
};

}  // namespace support
