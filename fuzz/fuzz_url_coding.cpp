// UrlEncode and UrlDecode: decoding an encoded text gives the text back, but for what the encoding cannot
// carry (white space comes back as blanks, a NUL byte not at all); decoding any text is safe.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "core/formcoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    core::UrlDecode(text);

    std::string encoded;
    try {
        encoded = core::UrlEncode(text);
    } catch (const std::length_error&) {
        return 0;  // longer than the encoder's limit
    }
    std::string expected;
    for (char c : text) {
        if (c == '\0') continue;
        expected += (c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') ? ' ' : c;
    }
    if (core::UrlDecode(encoded) != expected) std::abort();
    return 0;
}
