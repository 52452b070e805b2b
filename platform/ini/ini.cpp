#include "platform/ini/ini.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/text/text.h"

namespace ini {
namespace {

std::string TrimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool ReadLines(const std::string& fileName, std::vector<std::string>& lines) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return true;
}

// The section name when the line is a section header, else false.
bool SectionOf(const std::string& line, std::string& name) {
    std::string t = TrimBlanks(line);
    if (t.size() < 2 || t.front() != '[') return false;
    size_t close = t.find(']');
    if (close == std::string::npos) return false;
    name = TrimBlanks(t.substr(1, close - 1));
    return true;
}

// The entry name and raw value when the line is "name=value", else false.
bool EntryOf(const std::string& line, std::string& name, std::string& value) {
    std::string t = TrimBlanks(line);
    if (t.empty() || t[0] == ';') return false;
    size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    name = TrimBlanks(t.substr(0, eq));
    value = TrimBlanks(t.substr(eq + 1));
    return true;
}

}  // namespace

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& def) const {
    std::vector<std::string> lines;
    if (!ReadLines(fileName_, lines)) return def;
    bool inSection = false;
    for (const auto& line : lines) {
        std::string name, value;
        if (SectionOf(line, name)) {
            inSection = text::SameText(name, section);
            continue;
        }
        if (!inSection || !EntryOf(line, name, value) || !text::SameText(name, ident)) continue;
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return def;
}

void TIniFile::WriteString(const std::string& section, const std::string& ident,
                           const std::string& value) const {
    std::vector<std::string> lines;
    ReadLines(fileName_, lines);
    const std::string entry = ident + "=" + value;
    bool inSection = false, done = false;
    size_t sectionEnd = std::string::npos;  // index after the section's last non-blank line
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        std::string name, raw;
        if (SectionOf(lines[i], name)) {
            if (inSection) break;
            inSection = text::SameText(name, section);
            if (inSection) sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        if (EntryOf(lines[i], name, raw) && text::SameText(name, ident)) {
            lines[i] = entry;
            done = true;
        } else if (!TrimBlanks(lines[i]).empty()) {
            sectionEnd = i + 1;
        }
    }
    if (!done) {
        if (sectionEnd == std::string::npos) {
            lines.push_back("[" + section + "]");
            lines.push_back(entry);
        } else {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
        }
    }
    std::ostringstream out;
    for (const auto& line : lines) out << line << "\r\n";
    std::ofstream file(fileName_, std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error("Cannot write " + fileName_ + ": " + std::strerror(errno));
    file << out.str();
    file.close();
    if (!file) throw std::runtime_error("Cannot write " + fileName_);
}

}  // namespace ini
