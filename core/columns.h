#pragma once
// A record kept in a plug-in's own table, bound to the table's columns: one table of columns per record, from
// which a statement's parameters are bound and an insert is written.

#include <cstddef>
#include <string>

#include "core/query.h"

namespace core {

// How a value goes into its column: as text, as a number or as a whole number; an empty number is NULL.
enum class TColumnType { Text, Number, Whole };

// A column of the table and the member of the record it holds.
template <class TRecord>
struct TColumn {
    const char* Name;
    std::string TRecord::*Member;
    TColumnType Type = TColumnType::Text;
};

// Binds the record's value of each column whose parameter (":Name") the statement's text holds, typed as
// the column.
template <class TRecord, std::size_t N>
void BindColumns(TStatement& statement, const TColumn<TRecord> (&columns)[N], const TRecord& record) {
    for (const TColumn<TRecord>& column : columns) {
        if (!statement.Has(column.Name)) continue;
        const std::string& value = record.*column.Member;
        switch (column.Type) {
            case TColumnType::Text:
                statement.String(column.Name, value);
                break;
            case TColumnType::Number:
                statement.Currency(column.Name, value);
                break;
            case TColumnType::Whole:
                statement.Integer(column.Name, value);
                break;
        }
    }
}

// Runs the statement with the record bound (BindColumns); database errors reach the caller.
template <class TRecord, std::size_t N>
void ExecRecord(const std::string& sql, const TColumn<TRecord> (&columns)[N], const TRecord& record) {
    TStatement statement(sql);
    BindColumns(statement, columns, record);
    statement.Exec();
}

// "insert into <table>(A, B, ...) values(:A, :B, ...)": every column, in the table's order.
template <class TRecord, std::size_t N>
std::string InsertSql(const char* table, const TColumn<TRecord> (&columns)[N]) {
    std::string names, parameters;
    for (const TColumn<TRecord>& column : columns) {
        const char* separator = names.empty() ? "" : ", ";
        names += separator + std::string(column.Name);
        parameters += separator + std::string(":") + column.Name;
    }
    return std::string("insert into ") + table + "(" + names + ") values(" + parameters + ")";
}

}  // namespace core
