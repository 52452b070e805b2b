#include "platform/ini/ini.h"

#include <string_view>
#include <vector>

#include "platform/rewrite/rewrite.h"
#include "platform/text/text.h"

namespace ini {
namespace {

std::string TrimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// How a file is written: the plain form holds system texts; an editor may have saved it as UTF-8 or UTF-16
// with a byte order mark.
enum class EForm { Plain, Utf8, Utf16Le, Utf16Be };

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF", kUtf16LeMark = "\xFF\xFE", kUtf16BeMark = "\xFE\xFF";
// Each form's mark, in the order of EForm.
constexpr std::string_view kMarks[] = {"", kUtf8Mark, kUtf16LeMark, kUtf16BeMark};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 bytes to UTF-8; a lone surrogate or a cut last unit becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool littleEndian) {
    auto unit = [&](size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[i]),
                   second = static_cast<unsigned char>(bytes[i + 1]);
        return littleEndian ? (second << 8 | first) : (first << 8 | second);
    };
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        if (i + 1 >= bytes.size()) {
            AppendUtf8(out, 0xFFFD);
            break;
        }
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 &&
            unit(i + 2) < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// UTF-8 (as text::ToUtf8 gives it, so well-formed but for bytes kept through) to UTF-16; a byte that starts
// no character becomes U+FFFD.
std::string Utf8ToUtf16(std::string_view utf8, bool littleEndian) {
    std::string out;
    auto put = [&](char32_t u) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        out += littleEndian ? low : high;
        out += littleEndian ? high : low;
    };
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        char32_t c = 0xFFFD;
        if (length == 1) {
            c = lead;
        } else if (length > 1 && i + length <= utf8.size()) {
            c = lead & (0x7F >> length);
            for (size_t k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += length ? length : 1;
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

// The file's lines as system texts and the form it is in; a line may end in CR LF, LF or CR alone.
std::vector<std::string> Lines(std::string_view content, EForm& form) {
    std::string decoded;
    form = EForm::Plain;
    if (content.starts_with(kUtf8Mark)) {
        form = EForm::Utf8;
        decoded = text::FromUtf8(content.substr(kUtf8Mark.size()), text::Invalid::Keep);
    } else if (content.starts_with(kUtf16LeMark) || content.starts_with(kUtf16BeMark)) {
        form = content.starts_with(kUtf16LeMark) ? EForm::Utf16Le : EForm::Utf16Be;
        decoded = text::FromUtf8(Utf16ToUtf8(content.substr(2), form == EForm::Utf16Le), text::Invalid::Keep);
    }
    if (form != EForm::Plain) content = decoded;
    std::vector<std::string> lines;
    for (size_t start = 0; start < content.size();) {
        const size_t end = content.find_first_of("\r\n", start);
        lines.emplace_back(content.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + (content.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

// A system text as a file of the given form holds it, without the form's mark.
std::string Encoded(const std::string& plain, EForm form) {
    switch (form) {
        case EForm::Plain:
            return plain;
        case EForm::Utf8:
            return text::ToUtf8(plain, text::Invalid::Keep);
        case EForm::Utf16Le:
        case EForm::Utf16Be:
            return Utf8ToUtf16(text::ToUtf8(plain, text::Invalid::Keep), form == EForm::Utf16Le);
    }
    return plain;
}

// The lines as a file of the given form, each ending in CR LF, and a blank and a line end of that form.
rewrite::TContent FileContent(const std::vector<std::string>& lines, EForm form) {
    std::string plain;
    for (const auto& line : lines) plain += line + "\r\n";
    return {std::string(kMarks[static_cast<int>(form)]) + Encoded(plain, form), Encoded(" ", form),
            Encoded("\r\n", form)};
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

// Sets the entry in the lines: where the section holds it, in its place; else after the section's last
// entry, or in a new section at the end.
void SetEntry(std::vector<std::string>& lines, const std::string& section, const std::string& ident,
              const std::string& value) {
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
}

}  // namespace

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& def) const {
    std::string bytes;
    if (!rewrite::ReadFile(fileName_, bytes)) return def;
    EForm form;
    const std::vector<std::string> lines = Lines(bytes, form);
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
    // The entry is set in the lines the file holds once no other save is under way.
    rewrite::RewriteFile(fileName_, [&](const std::string& bytes) {
        // A file an editor saved as UTF-8 or UTF-16 stays so, so that the editor shows it as before.
        EForm form;
        std::vector<std::string> lines = Lines(bytes, form);
        SetEntry(lines, section, ident, value);
        return FileContent(lines, form);
    });
}

}  // namespace ini
