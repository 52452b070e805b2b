#pragma once
// The MD5 digest (RFC 1321) the HT and EMS request signs are made of.

#include <string>

namespace core {

// The digest of the text's bytes up to its first zero byte, as 32 upper-case hexadecimal digits.
std::string Md5Hex(const std::string& text);

}  // namespace core
