#pragma once
// The form coding of request bodies: hexadecimal digits, URL encoding and decoding.

#include <cstddef>
#include <string>

namespace core {

char HexDigit(int value);
void HexCharValue(std::string& ch);
int HexToInt(const std::string& hex);
// Letters and digits as they are, white space as "+", every other byte as "%XX". Raises when the encoded
// text would be longer than 99,999 characters (the SF and HT bodies' fixed buffer), or than maxEncoded.
std::string UrlEncode(const std::string& text);
std::string UrlEncode(const std::string& text, size_t maxEncoded);
std::string UrlDecode(const std::string& text);

}  // namespace core
