#pragma once
// Replies a hostile or broken service may send; every provider's reply table holds them.

#include <string>

namespace support {

// The text wrapped in that many levels of <a>, about 7 bytes a level.
inline std::string Nested(int levels, const std::string& inner) {
    std::string out;
    out.reserve(static_cast<size_t>(levels) * 7 + inner.size());
    for (int i = 0; i < levels; ++i) out += "<a>";
    out += inner;
    for (int i = 0; i < levels; ++i) out += "</a>";
    return out;
}

// The text after 300,000 elements of nothing the checks look for, about 5 MB.
inline std::string Padded(const std::string& inner) {
    std::string out;
    out.reserve(300000 * 17 + inner.size());
    for (int i = 0; i < 300000; ++i) out += "<p>0123456789</p>";
    return out + inner;
}

// The transport's own failure marker as a service may send it: alone, and before words of the service
// (UTF-8, as every reply is). Neither is XML, so each is a reply that cannot be read, never a failed post.
inline constexpr const char* kMarkerAlone = "<QXError>";
inline constexpr const char* kMarkerBeforeWords =
    "<QXError>\xE6\x9C\x8D\xE5\x8A\xA1\xE7\xBB\xB4\xE6\x8A\xA4\xE4\xB8\xAD";

}  // namespace support
