/*
 * Reads typed values out of a result set held in memory and finds the parameters of an SQL
 * statement. A data set hands out a field as a pair of pointers, to the column's name and to the
 * current row's value, and the field converts that value on request. Conversions treat NULL and
 * blank text as empty or zero, except for dates, and raise EDatabaseError for text they cannot
 * read.
 */
#include "platform/data/data.h"

#include <cfloat>
#include <cstdint>
#include <optional>

namespace data {

std::string TField::AsString() const {
    if (IsNull()) return "";
    switch (value_->kind) {
        case TValue::Kind::Integer:
            return text::IntToStr(value_->integer);
        case TValue::Kind::Float:
            return text::FloatToStr(value_->real);
        default:
            return value_->text;
    }
}

std::string TField::AsPlainString() const {
    // Only a real number differs from AsString; the other kinds have no exponent to avoid.
    if (!IsNull() && value_->kind == TValue::Kind::Float) return text::PlainDecimal(value_->real);
    return AsString();
}

long long TField::AsInteger() const {
    if (IsNull()) return 0;
    switch (value_->kind) {
        case TValue::Kind::Integer:
            return value_->integer;
        case TValue::Kind::Float:
            // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
            return static_cast<long long>(value_->real);
        default: {
            std::string t = text::Trim(value_->text);
            // Blank text counts as 0, like NULL; other text has to be a whole number, so "2.5"
            // raises an error here although AsFloat reads it.
            if (t.empty()) return 0;
            const std::optional<long long> v = text::ReadWhole(t, INT64_MIN, INT64_MAX);
            if (!v)
                throw EDatabaseError("'" + value_->text + "' is not a valid integer value for field '" +
                                     *name_ + "'");
            return *v;
        }
    }
}

double TField::AsFloat() const {
    if (IsNull()) return 0;
    switch (value_->kind) {
        case TValue::Kind::Integer:
            return static_cast<double>(value_->integer);
        case TValue::Kind::Float:
            return value_->real;
        default: {
            std::string t = text::Trim(value_->text);
            if (t.empty()) return 0;
            const std::optional<double> v = text::ReadDecimal(t, -DBL_MAX, DBL_MAX);
            if (!v)
                throw EDatabaseError("'" + value_->text +
                                     "' is not a valid floating point value for field '" + *name_ + "'");
            return *v;
        }
    }
}

text::TDateTime TField::AsDateTime() const {
    // NULL is no date either: read as 0 it would be sent as 1899-12-30.
    text::TDateTime result = 0;
    // A real number is taken as a date-time value already. A whole number is not accepted and
    // reaches the throw below.
    if (value_->kind == TValue::Kind::Float) return value_->real;
    if (value_->kind == TValue::Kind::Text && text::TryParseDateTime(value_->text, result)) return result;
    throw EDatabaseError("'" + AsString() + "' is not a valid date and time for field '" + *name_ + "'");
}

int TDataSet::IndexOf(const std::string& name) const {
    // The first match wins, so of two joined columns with the same name only the left one is
    // reached by name.
    for (size_t i = 0; i < names_.size(); ++i)
        if (text::SameText(names_[i], name)) return static_cast<int>(i);
    return -1;
}

// After the last Next the fields still read the last row.
const TValue* TDataSet::Current(int column) const {
    // No row gives a null pointer, which TField reports as NULL. Otherwise the index is held to
    // the last row: with 3 rows and row_ at 3, row 2 is read.
    if (rows_.empty()) return nullptr;
    size_t row = row_ < rows_.size() ? row_ : rows_.size() - 1;
    return &rows_[row][column];
}

TField TDataSet::Fields(int index) const {
    if (index < 0 || index >= FieldCount()) throw EDatabaseError("Field index out of range");
    // The field points into this data set: it must not outlive it, and it stays on the row that
    // was current here even after Next.
    return TField(&names_[index], Current(index));
}

TField TDataSet::FieldByName(const std::string& name) const {
    int index = IndexOf(name);
    if (index < 0) throw EDatabaseError("Field '" + name + "' not found");
    return TField(&names_[index], Current(index));
}

TParameters TParameters::ParseSQL(const std::string& sql) {
    TParameters params;
    auto isNameChar = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    };
    char quote = 0;
    // Steps by whole characters, so a trailing byte of a multi-byte character is not mistaken for
    // a quote or a colon.
    for (size_t i = 0; i < sql.size(); i += text::CharLength(sql, i)) {
        char c = sql[i];
        if (quote) {
            // A doubled quote inside a string closes it and opens it again at once, so the text
            // after it still counts as quoted.
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        if (c != ':') continue;
        if (i + 1 < sql.size() && sql[i + 1] == ':') {
            // Moves to the second colon; the loop's own step then passes it.
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < sql.size() && isNameChar(static_cast<unsigned char>(sql[end]))) ++end;
        // A colon with no name character after it is plain text.
        if (end == i + 1) continue;
        std::string name = sql.substr(i + 1, end - i - 1);
        // A repeated name shares one parameter: "a=:id or b=:ID" gives a single one, named id.
        if (!params.FindParam(name)) {
            TParameter param;
            param.Name = name;
            params.items_.push_back(std::move(param));
        }
        // Back to the name's last character, since the loop steps on by one: in "a=:id" the colon
        // is at 2, end is 5 and i becomes 4.
        i = end - 1;
    }
    return params;
}

TParameter& TParameters::ParamByName(const std::string& name) {
    for (auto& p : items_)
        if (text::SameText(p.Name, name)) return p;
    throw EDatabaseError("Parameter '" + name + "' not found");
}

const TParameter* TParameters::FindParam(const std::string& name) const {
    for (const auto& p : items_)
        if (text::SameText(p.Name, name)) return &p;
    return nullptr;
}

}  // namespace data
