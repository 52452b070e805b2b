#pragma once
// The form coding of request bodies: hexadecimal digits, URL encoding and decoding.

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

char HexDigit(int value);
void HexCharValue(std::string& ch);
int HexToInt(const std::string& hex);
// Which bytes UrlEncode writes as "+": a blank and the white space "\t" to "\r", or the blank alone.
enum class TBlanks { Whitespace, SpaceOnly };

// A MaxEncoded no text reaches: the encoded text may be of any length.
inline constexpr size_t kNoLimit = static_cast<size_t>(-1);

struct TUrlEncoding {
    // The longest encoded text; a longer one raises std::length_error. 99,999 is the fixed buffer of the
    // bodies a provider caps.
    size_t MaxEncoded = 99999;
    TBlanks Blanks = TBlanks::Whitespace;
};

// Letters and digits as they are, the blanks of the rule as "+", every other byte as "%XX".
std::string UrlEncode(const std::string& text, const TUrlEncoding& encoding = {});
// The same appended to out, which grows once: a body is written in place behind its field name. The limit
// holds for the encoded text alone; out is unchanged when it raises.
void AppendUrlEncoded(std::string& out, const std::string& text, const TUrlEncoding& encoding = {});
std::string UrlDecode(std::string_view text);
// The same appended to out.
void AppendUrlDecoded(std::string& out, std::string_view text);

}  // namespace core
