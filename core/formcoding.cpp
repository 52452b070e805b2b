#include "core/formcoding.h"

#include <algorithm>
#include <stdexcept>

#include "platform/text/text.h"

namespace core {

char HexDigit(int value) { return "0123456789ABCDEF"[value & 0x0F]; }

void HexCharValue(std::string& ch) {
    if (ch.size() != 1) return;
    char c = ch[0];
    if (c >= 'a' && c <= 'f')
        ch = text::IntToStr(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
        ch = text::IntToStr(c - 'A' + 10);
}

namespace {
// A digit's value, a hex letter's 10 to 15, any other character 0.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}
}  // namespace

int HexToInt(const std::string& hex) {
    int result = 0;
    for (char c : hex) result = result * 16 + HexValue(c);
    return result;
}

namespace {

// What UrlEncode writes for each byte under one blank rule: the byte itself or "+", or 0 for "%XX".
struct TByteCodes {
    char Plain[256] = {};

    constexpr explicit TByteCodes(TBlanks blanks) {
        for (int c = 0; c < 256; ++c) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                Plain[c] = static_cast<char>(c);
            else if (c == ' ' || (blanks == TBlanks::Whitespace && c >= '\t' && c <= '\r'))
                Plain[c] = '+';
        }
    }
};

constexpr TByteCodes kWhitespaceCodes(TBlanks::Whitespace);
constexpr TByteCodes kSpaceOnlyCodes(TBlanks::SpaceOnly);

}  // namespace

std::string UrlEncode(const std::string& text, const TUrlEncoding& encoding) {
    std::string out;
    AppendUrlEncoded(out, text, encoding);
    return out;
}

void AppendUrlEncoded(std::string& out, const std::string& text, const TUrlEncoding& encoding) {
    const char* plain = (encoding.Blanks == TBlanks::Whitespace ? kWhitespaceCodes : kSpaceOnlyCodes).Plain;
    // The length first, so a large body is written once into a buffer of its size.
    size_t length = 0;
    for (unsigned char c : text) length += plain[c] ? 1 : 3;
    if (length > encoding.MaxEncoded)
        throw std::length_error("UrlEncode: 编码后的文本超过 " + std::to_string(encoding.MaxEncoded) +
                                " 个字符");
    const size_t from = out.size();
    out.resize(from + length);
    char* o = out.data() + from;
    for (unsigned char c : text) {
        if (const char p = plain[c]) {
            *o++ = p;
        } else {
            *o++ = '%';
            *o++ = HexDigit(c >> 4);
            *o++ = HexDigit(c & 0x0F);
        }
    }
}

std::string UrlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendUrlDecoded(out, text);
    return out;
}

void AppendUrlDecoded(std::string& out, std::string_view text) {
    // Written through a pointer into room for the longest result, the text itself, then cut to what was
    // written: a body of a megabyte is decoded without a check of the string's size at every byte.
    const size_t from = out.size();
    out.resize(from + text.size());
    char* o = out.data() + from;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            *o++ = ' ';
        } else if (c == '%') {
            // Up to two characters make the number; a value of 0 appends nothing.
            int value = 0;
            for (size_t k = 0; k < 2 && i + 1 < text.size(); ++k) value = value * 16 + HexValue(text[++i]);
            if (value != 0) *o++ = static_cast<char>(value);
        } else {
            *o++ = c;
        }
    }
    out.resize(o - out.data());
}

}  // namespace core
