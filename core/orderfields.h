#pragma once
// What an order's fields become in a request: the mobile number of a telephone list and the order source
// of a shop.

#include <cstddef>
#include <string>

namespace core {

// The first item between delimiters (blanks inside items kept) that is 11 digits, or 12 digits starting with
// "0"; "" when none is.
std::string PickMobileNumber(const std::string& text, char delimiter);

// A shop type and the provider's code for orders from such shops.
struct TShopSource {
    const char* ShopType;
    const char* Code;
};

// The provider's order source code of the shop's type, compared exactly, first match winning; "OTHER" for any
// other type, a shop without a row and a shop id that is not a decimal number.
template <std::size_t N>
std::string MapShopSource(const std::string& shopId, const TShopSource (&sources)[N]) {
    return MapShopSource(shopId, sources, N);
}
std::string MapShopSource(const std::string& shopId, const TShopSource* sources, std::size_t count);

}  // namespace core
