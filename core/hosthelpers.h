#pragma once
// Small helpers the HT and EMS plug-ins share beside QueryScalar: counting rows, the host command text and
// its escapes, the mobile number of a telephone list and the order source of a shop.

#include <cstddef>
#include <string>

#include "core/client.h"

namespace core {

// Rows of the statement's result; 0 for a blank statement (the database is not touched) and for a database
// error, which is logged whatever the debug switch says.
int QueryRecordCount(const std::string& sql);

// A text argument of a host command: "," "(" ")" written as "[_DH_]" "[_ZKH_]" "[_YKH_]".
std::string EscapeFunArg(const std::string& text);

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

// How a host command carries the session text: escaped as a text argument, or as the client gave it (a
// plug-in whose client reads it back unescaped).
enum class TSessionText { Escaped, AsGiven };

// "Fun(" + name + "," + id + "," + the session text of the host link + ")".
std::string HostCommandText(const std::string& name, const std::string& id,
                            TSessionText session = TSessionText::Escaped);

// Runs the host command through the client; returns the client's reply ("1" is success).
std::string CallHostCommand(const std::string& name, const std::string& id,
                            TSessionText session = TSessionText::Escaped);

}  // namespace core
