#include "core/signing.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "core/formcoding.h"

namespace core {

std::string Md5Hex(const std::string& text) {
    size_t length = text.find('\0');
    if (length == std::string::npos) length = text.size();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(text.data(), length, digest, &digestLength, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 摘要计算失败");
    std::string hex;
    hex.reserve(digestLength * 2);
    for (unsigned int i = 0; i < digestLength; ++i) {
        hex += HexDigit(digest[i] >> 4);
        hex += HexDigit(digest[i] & 0x0F);
    }
    return hex;
}

}  // namespace core
