#include "core/hosthelpers.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "core/global.h"
#include "platform/text/text.h"

namespace core {

int QueryRecordCount(const std::string& sql) {
    if (text::Trim(sql).empty()) return 0;
    int count = 0;
    try {
        TQuery query(sql);
        count = query->RecordCount();
    } catch (const std::exception& e) {
        WriteDebugLog(std::string("数据库操作异常：") + e.what());
    }
    return count;
}

std::string ReplaceAll(std::string text, const std::string& search, const std::string& replacement) {
    if (search.empty()) return text;
    const bool searchAgain = replacement.find(search) == std::string::npos;
    // In place: text[0, done) is done and holds no occurrence, text[next, end) is still to read, and a
    // replacement goes into the gap between them, in front of what is left. After it the last characters of
    // the done part are read again: the next occurrence may start up to search.size() - 1 bytes before the
    // replaced place, and a character's length is read from up to four bytes, some of which may have changed.
    size_t done = 0, next = 0;
    // The done part's characters of more than one byte, as [start, end), for stepping back over them.
    std::vector<std::pair<size_t, size_t>> wide;
    // What the plain copy stops at: a possible start of the search text, a possible start of a double-byte
    // or four-byte character.
    bool stop[256] = {};
    stop[static_cast<unsigned char>(search[0])] = true;
    for (int b = 0x81; b <= 0xFF; ++b) stop[b] = true;
    const auto copy = [&](size_t n) {
        if (done != next) std::memmove(&text[done], &text[next], n);
        done += n;
        next += n;
    };
    // The gap grows by at least the text's length at a time, so growing costs a few copies of the text.
    const auto makeRoom = [&](size_t n) {
        if (next - done >= n) return;
        const size_t grow = std::max(n, text.size());
        text.insert(next, grow, '\0');
        next += grow;
    };
    while (next < text.size()) {
        size_t plain = next;
        while (plain < text.size() && !stop[static_cast<unsigned char>(text[plain])]) ++plain;
        copy(plain - next);
        if (next == text.size()) break;
        if (text.compare(next, search.size(), search) != 0) {
            const size_t length = text::CharLength(std::string_view(text).substr(next), 0);
            if (length > 1 && searchAgain) wide.emplace_back(done, done + length);
            copy(length);
            continue;
        }
        next += search.size();
        makeRoom(replacement.size());
        if (!searchAgain) {
            replacement.copy(&text[done], replacement.size());
            done += replacement.size();
            continue;
        }
        const size_t at = done;
        next -= replacement.size();
        replacement.copy(&text[next], replacement.size());
        while (done > 0) {
            const bool isWide = !wide.empty() && wide.back().second == done;
            const size_t start = isWide ? wide.back().first : done - 1;
            if (start + 3 < at && done + search.size() <= at + 1) break;
            next -= done - start;
            std::memmove(&text[next], &text[start], done - start);
            done = start;
            if (isWide) wide.pop_back();
        }
    }
    text.resize(done);
    return text;
}

std::string EscapeFunArg(const std::string& text) {
    return ReplaceAll(ReplaceAll(ReplaceAll(text, ",", "[_DH_]"), "(", "[_ZKH_]"), ")", "[_YKH_]");
}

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
    for (size_t pos = 0;; pos += text::CharLength(text, pos)) {
        if (pos >= text.size() || text[pos] == delimiter) {
            std::string item = text.substr(start, pos - start);
            if (IsMobileNumber(item)) return item;
            if (pos >= text.size()) return "";
            start = pos + 1;
        }
    }
}

bool IsDecimalNumber(const std::string& text) {
    size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (start >= text.size()) return false;
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

std::string MapShopSource(const std::string& shopId, const TShopSource* sources, std::size_t count) {
    std::string code = "OTHER";
    // A shop id that is not a number (NULL, empty) has no row to read.
    if (!IsDecimalNumber(shopId)) return code;
    TQuery shop("select ShopType from g_cfg_shoplist where shopid=" + shopId);
    if (!shop->IsEmpty()) {
        const std::string type = shop->FieldByName("ShopType").AsString();
        for (std::size_t i = 0; i < count; ++i) {
            if (type == sources[i].ShopType) {
                code = sources[i].Code;
                break;
            }
        }
    }
    return code;
}

std::string HostCommandText(const std::string& name, const std::string& id, TSessionText session) {
    const THostLink* link = HostLink();
    const std::string text = link && link->Session ? link->Session->SessionText : std::string();
    return "Fun(" + name + "," + id + "," + (session == TSessionText::Escaped ? EscapeFunArg(text) : text) +
           ")";
}

std::string CallHostCommand(const std::string& name, const std::string& id, TSessionText session) {
    return Database().CallHostFunction(HostCommandText(name, id, session), 0).Reply;
}

}  // namespace core
