#pragma once
// The MD5 digest the providers' request signs are made of. A sign used by one provider stays in its folder;
// one used by two comes here.

#include <string>

namespace core {

// The digest of the text's bytes up to its first zero byte, as 32 upper-case hexadecimal digits.
std::string Md5Hex(const std::string& text);

}  // namespace core
