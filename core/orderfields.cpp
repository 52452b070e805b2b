/*
 * Turns raw order data into request values: a mobile number is picked from a delimited list by its
 * form alone, and a shop's type is read from the database and looked up in the provider's table.
 */
#include "core/orderfields.h"

#include "core/query.h"
#include "platform/text/text.h"

namespace core {
namespace {

bool IsMobileNumber(const std::string& item) {
    if (!(item.size() == 11 || (item.size() == 12 && item[0] == '0'))) return false;
    for (char c : item)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::string PickMobileNumber(const std::string& text, char delimiter) {
    if (text::Trim(text).empty()) return "";
    size_t start = 0;
    // Steps by whole characters, so a delimiter byte inside a double-byte character does not split
    // an item.
    for (size_t pos = 0;; pos += text::CharLength(text, pos)) {
        // The end of the text closes the last item as well: "ab;12345678901" split at ';' rejects
        // "ab", then returns the 11 digits.
        if (pos >= text.size() || text[pos] == delimiter) {
            std::string item = text.substr(start, pos - start);
            if (IsMobileNumber(item)) return item;
            if (pos >= text.size()) return "";
            start = pos + 1;
        }
    }
}

std::string MapShopSource(const std::string& shopId, const TShopSource* sources, std::size_t count) {
    std::string code = "OTHER";
    // A shop id that is not a number (NULL, empty) has no row to read.
    if (!text::IsDecimalNumber(shopId)) return code;
    TQuery query("select ShopType from g_cfg_shoplist where shopid=" + shopId);
    const TDataSet& shop = query.DataSet();
    if (!shop.IsEmpty()) {
        const std::string type = shop.FieldByName("ShopType").AsString();
        for (std::size_t i = 0; i < count; ++i) {
            if (type == sources[i].ShopType) {
                code = sources[i].Code;
                break;
            }
        }
    }
    return code;
}

}  // namespace core
