/*
 * Turns a split GetPageData command into the select of one page. PagedQuerySql unescapes the
 * arguments first, so the checks see the text that goes into the statement, then passes each one
 * through the helper for its kind: name, whole number, column list, order or filter. A helper
 * returns the text or number to put in or raises EDatabaseError, so no statement is returned
 * unless all the arguments pass.
 */
#include "host/pagedquery.h"

#include <optional>
#include <vector>

#include "platform/data/data.h"
#include "platform/text/text.h"

namespace host {
namespace {

using data::EDatabaseError;

// Only ASCII letters, digits and "_" pass, and no digit in front: "t2" is a name, "2t" is not.
// Names go into the statement unquoted, so a blank, quote or bracket must not get through.
bool IsName(const std::string& name) {
    if (name.empty()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}

// Gives at least one part. An empty list or a trailing comma yields an empty part, which Name then
// refuses.
std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        // After the last comma, comma is npos and npos - start is longer than the rest, so substr
        // takes all of it.
        parts.push_back(text::Trim(list.substr(start, comma - start)));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

std::string Name(const std::string& name, const char* what) {
    if (!IsName(name)) throw EDatabaseError(std::string("GetPageData: not a ") + what + ": " + name);
    return name;
}

long long Whole(const std::string& value, long long least, const char* what) {
    // The upper bound also keeps the offset computed in PagedQuerySql from overflowing.
    const std::optional<long long> n = text::ReadWhole(text::Trim(value), least, 0x7FFFFFFF);
    if (!n) throw EDatabaseError(std::string("GetPageData: not a ") + what + ": " + value);
    return *n;
}

std::string Columns(const std::string& list) {
    // The star passes only when alone; in "a,*" it is refused as a column.
    if (text::Trim(list) == "*") return "*";
    std::string columns;
    for (const std::string& column : SplitList(list))
        columns += (columns.empty() ? "" : ", ") + Name(column, "column");
    return columns;
}

std::string Order(const std::string& list, const std::string& key) {
    // Falling back to the key keeps the pages in a stated order; without one SQLite may return
    // rows in any order, and pages could overlap.
    if (text::Trim(list).empty()) return key;
    std::string order;
    for (const std::string& term : SplitList(list)) {
        // The term is trimmed, so the first blank parts column from direction: "qty DESC" becomes
        // "qty desc", while "qty desc x" is refused for its direction "desc x".
        const size_t blank = term.find_first_of(" \t");
        std::string column = term.substr(0, blank);
        std::string direction = blank == std::string::npos ? "" : text::Trim(term.substr(blank));
        if (!direction.empty() && !text::SameText(direction, "asc") && !text::SameText(direction, "desc"))
            throw EDatabaseError("GetPageData: not an order: " + term);
        order += (order.empty() ? "" : ", ") + Name(column, "column") +
                 (direction.empty() ? "" : " " + text::LowerCase(direction));
    }
    return order;
}

// The filter is put in parentheses after "where": it must not close them, end the statement or comment the
// rest out. Quoted texts and names are stepped over whole.
std::string Filter(const std::string& filter) {
    int depth = 0;
    // Character by character: a trail byte of a double-byte character may read as "[" or "`".
    for (size_t i = 0; i < filter.size(); i += text::CharLength(filter, i)) {
        const char c = filter[i];
        if (c == '\'' || c == '"' || c == '[' || c == '`') {
            const char close = c == '[' ? ']' : c;
            size_t end = i + 1;
            for (;; end += text::CharLength(filter, end)) {
                if (end >= filter.size()) throw EDatabaseError("GetPageData: unclosed quote in the filter");
                if (filter[end] != close) continue;
                // A doubled quote is one quote character inside the text.
                if (close != ']' && end + 1 < filter.size() && filter[end + 1] == close) {
                    // Steps onto the second quote of the pair; the loop's own step then passes it,
                    // so 'it''s' is read as one text.
                    ++end;
                    continue;
                }
                break;
            }
            // i rests on the closing quote, and the loop's step moves past it.
            i = end;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // Checked at each ")", not just at the end: "a) or (b" has equal counts but would
            // close the parenthesis put around the filter.
            if (--depth < 0) throw EDatabaseError("GetPageData: the filter closes what it did not open");
        } else if (c == ';' || (c == '-' && i + 1 < filter.size() && filter[i + 1] == '-') ||
                   (c == '/' && i + 1 < filter.size() && filter[i + 1] == '*')) {
            throw EDatabaseError("GetPageData: the filter is more than one condition");
        }
    }
    if (depth != 0) throw EDatabaseError("GetPageData: unbalanced parentheses in the filter");
    return filter;
}

}  // namespace

std::string UnescapeFunArg(const std::string& text) {
    // No replacement holds a character of an escape, so none forms a new one with the text around it.
    return text::ReplaceAll(text::ReplaceAll(text::ReplaceAll(text, "[_DH_]", ","), "[_ZKH_]", "("),
                            "[_YKH_]", ")");
}

std::string PagedQuerySql(const THostCommand& command) {
    if (command.Name != "GetPageData") throw EDatabaseError("Not a paged read: " + command.Text);
    if (command.Args.size() != 8)
        throw EDatabaseError(
            "GetPageData takes table, key, columns, size, page, filter, reserved and order: " + command.Text);
    std::vector<std::string> args;
    // The command was split at its commas before this, so a comma escaped inside an argument does
    // not add to the eight.
    for (const std::string& arg : command.Args) args.push_back(UnescapeFunArg(arg));
    const std::string table = Name(text::Trim(args[0]), "table");
    const std::string key = Name(text::Trim(args[1]), "key column");
    const long long size = Whole(args[3], 0, "page size");
    const long long page = Whole(args[4], 1, "page number");
    const std::string filter = text::Trim(args[5]);
    // The client's seventh argument means nothing to this stand-in; a caller that fills it would be ignored.
    if (!text::Trim(args[6]).empty()) throw EDatabaseError("GetPageData: the seventh argument must be empty");

    std::string sql = "select " + Columns(args[2]) + " from " + table;
    if (!filter.empty()) sql += " where (" + Filter(filter) + ")";
    // Page 3 of size 20 gives "limit 20 offset 40". Both numbers are below 2^31, so the product
    // fits in a long long.
    sql += " order by " + Order(args[7], key) + " limit " + text::IntToStr(size) + " offset " +
           text::IntToStr((page - 1) * size);
    return sql;
}

}  // namespace host
