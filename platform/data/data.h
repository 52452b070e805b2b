#pragma once
// The result-set and parameter types the client hands over: a result set is read whole when it opens, so
// record count, end test, First and Next are exact; fields are found by name, ignoring letter case.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text/text.h"

#define WMS_EXPORT __attribute__((visibility("default")))

namespace data {

// A failed statement or a bad read of a field. Thrown by the client and by the result sets; it crosses the
// plug-in boundary, so its type is visible to both sides.
class WMS_EXPORT EDatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TValue {
    enum class Kind { Null, Integer, Float, Text } kind = Kind::Null;
    long long integer = 0;
    double real = 0;
    std::string text;

    static TValue Null() { return {}; }
    static TValue Int(long long v) { return {Kind::Integer, v, 0, {}}; }
    static TValue Float(double v) { return {Kind::Float, 0, v, {}}; }
    static TValue Text(std::string v) { return {Kind::Text, 0, 0, std::move(v)}; }
};

// One field of the current row. Null reads as "" and 0.
class TField {
public:
    TField(const std::string* name, const TValue* value) : name_(name), value_(value) {}

    bool IsNull() const { return value_ == nullptr || value_->kind == TValue::Kind::Null; }
    std::string AsString() const;
    // AsString with a real number in plain decimal notation, never with an exponent ("0.000005" where
    // AsString gives "5e-06"): the text a form shows for the user to read and to give back as that number.
    std::string AsPlainString() const;
    long long AsInteger() const;
    double AsFloat() const;
    // Raises EDatabaseError when the value is not a date-time text, NULL included.
    text::TDateTime AsDateTime() const;

private:
    const std::string* name_;
    const TValue* value_;
};

class TDataSet {
public:
    TDataSet() = default;
    TDataSet(std::vector<std::string> fieldNames, std::vector<std::vector<TValue>> rows)
        : names_(std::move(fieldNames)), rows_(std::move(rows)) {}

    int RecordCount() const { return static_cast<int>(rows_.size()); }
    bool IsEmpty() const { return rows_.empty(); }
    bool Eof() const { return row_ >= rows_.size(); }
    void First() { row_ = 0; }
    void Next() {
        if (row_ < rows_.size()) ++row_;
    }
    int RecNo() const { return static_cast<int>(row_) + 1; }

    int FieldCount() const { return static_cast<int>(names_.size()); }
    const std::vector<std::string>& FieldNames() const { return names_; }
    TField Fields(int index) const;
    // Raises EDatabaseError when there is no field of that name.
    TField FieldByName(const std::string& name) const;
    bool HasField(const std::string& name) const { return IndexOf(name) >= 0; }

private:
    int IndexOf(const std::string& name) const;
    const TValue* Current(int column) const;

    std::vector<std::string> names_;
    std::vector<std::vector<TValue>> rows_;
    std::size_t row_ = 0;
};

enum class TParamType { String, Integer, Currency };

struct TParameter {
    std::string Name;
    TParamType DataType = TParamType::String;
    bool IsNull = true;
    std::string Value;  // the value as text, in the system code page

    void SetString(std::string v) { DataType = TParamType::String, Value = std::move(v), IsNull = false; }
    // An empty numeric text binds as NULL; a text that is not a number is refused by the client.
    void SetInteger(std::string v) { DataType = TParamType::Integer, Value = std::move(v), IsNull = false; }
    void SetInteger(long long v) { SetInteger(text::IntToStr(v)); }
    void SetCurrency(std::string v) { DataType = TParamType::Currency, Value = std::move(v), IsNull = false; }
    void SetCurrency(double v) { SetCurrency(text::FloatToStr(v)); }
    void Clear() { IsNull = true, Value.clear(); }
};

// The parameter collection of a statement: one parameter per distinct ":name" in its text, bound by name.
class TParameters {
public:
    TParameters() = default;
    // Reads the names from the statement (outside quoted strings; "::" is a literal colon).
    static TParameters ParseSQL(const std::string& sql);

    // Raises EDatabaseError when the statement has no parameter of that name.
    TParameter& ParamByName(const std::string& name);
    const TParameter* FindParam(const std::string& name) const;
    int Count() const { return static_cast<int>(items_.size()); }
    const TParameter& Items(int i) const { return items_.at(i); }

private:
    std::vector<TParameter> items_;
};

}  // namespace data
