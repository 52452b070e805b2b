#pragma once
// The client's database: result sets closed on every path, statements and single-value reads.

#include <string>
#include <utility>

#include "core/client.h"
#include "core/hostlink.h"

namespace core {

// Marks a TQuery of the client's paged read.
struct TPagedRead {};

// A result set of the client, closed on every path.
class TQuery {
public:
    TQuery(HostDatabase& db, const std::string& sql) : db_(&db), handle_(db.OpenQuery(sql, 0, 0)) {}
    explicit TQuery(const std::string& sql) : TQuery(Database(), sql) {}
    // The page a paged-read host command ("Fun(GetPageData,...)") asks for.
    TQuery(TPagedRead, const std::string& command)
        : db_(&Database()), handle_(db_->OpenPagedQuery(command, 0)) {}
    ~TQuery() {
        // A close that fails has nothing left to lose; it must not end the program from a destructor.
        try {
            if (handle_) db_->CloseQuery(handle_);
        } catch (...) {
        }
    }
    TQuery(const TQuery&) = delete;
    TQuery& operator=(const TQuery&) = delete;

    // The one way to the rows: a set read more than once is named, TDataSet& ds = query.DataSet().
    TDataSet& DataSet() const { return *db_->GetDataSet(handle_); }

private:
    HostDatabase* db_;
    THandle handle_;
};

// A statement with named parameters (":name" in its text), each bound as its column's type, run through the
// client's accessor. Binding a name the text does not hold raises data::EDatabaseError.
class TStatement {
public:
    explicit TStatement(std::string sql) : sql_(std::move(sql)), params_(TParameters::ParseSQL(sql_)) {}

    TStatement& String(const std::string& name, std::string value);
    // For numeric columns: an empty text binds as NULL.
    TStatement& Currency(const std::string& name, std::string value);
    TStatement& Integer(const std::string& name, std::string value);
    TStatement& Integer(const std::string& name, long long value);
    // True when the text holds the parameter: one binding may serve statements that use fewer of the names.
    bool Has(const std::string& name) const { return params_.FindParam(name) != nullptr; }

    // Runs the statement; database errors reach the caller.
    TExecInfo Exec();

private:
    std::string sql_;
    TParameters params_;
};

// Runs a statement on the client's database; database errors reach the caller.
TExecInfo ExecSql(const std::string& sql);

// Rows of the statement's result; 0 for a blank statement (the database is not touched) and for a database
// error, which is logged whatever the debug switch says.
int QueryRecordCount(const std::string& sql);

// The "value" column of the first row, or "" for no row, a blank statement or a database error (logged).
std::string QueryScalar(const std::string& sql);

// The CfgValue of the G_Cfg_Sys row with that key, "" when there is none. Database errors reach the caller.
std::string GetCfgValue(const std::string& key);

// The text of a field of the result set's current row.
inline std::string FieldText(const TDataSet& ds, const char* name) { return ds.FieldByName(name).AsString(); }

// The text as an SQL string literal, inner quotes doubled.
std::string QuotedStr(const std::string& text);

}  // namespace core
