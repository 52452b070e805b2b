/*
 * Runs the plug-ins' SQL and host commands on an SQLite file. Statements arrive in the system code
 * page and go to SQLite as UTF-8; column names and text values are converted back. OpenQuery and
 * OpenPagedQuery read a whole result into a data set, which open_ owns under a handle until
 * CloseQuery or the destructor. ExecSQL and Execute go through Run, which works through a script
 * statement by statement. Calls that come through the plug-in methods are recorded before they
 * run, so a failing one is on record too.
 */
#include "host/sqlitedatabase.h"

#include <sqlite3.h>

#include <cstdint>
#include <optional>

#include "host/pagedquery.h"
#include "host/schema.h"
#include "platform/text/text.h"

namespace host {
namespace {

using data::EDatabaseError;
using data::TValue;

// The message alone: the plug-ins add the statement where they log or show a database error.
[[noreturn]] void Fail(sqlite3* db) { throw EDatabaseError(text::FromUtf8(sqlite3_errmsg(db))); }

// Owns one prepared statement and finalizes it on every way out of the scope, a thrown error
// included. The constructor moves tail past the text it prepared, so the next Statement made with
// the same tail takes the next statement of the script.
class Statement {
public:
    Statement(sqlite3* db, const char*& tail) {
        // On failure SQLite leaves stmt_ null, so nothing leaks although the destructor does not
        // run.
        if (sqlite3_prepare_v2(db, tail, -1, &stmt_, &tail) != SQLITE_OK) Fail(db);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

bool AllBlank(const char* s) {
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
    // count as blank.
    for (; *s; ++s)
        if (static_cast<unsigned char>(*s) > ' ') return false;
    return true;
}

void Bind(sqlite3_stmt* stmt, const data::TParameters& params) {
    // SQLite numbers parameters from 1, and a name used several times in a statement has one
    // number, so it is bound once.
    for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
        const char* name = sqlite3_bind_parameter_name(stmt, i);
        if (!name || name[0] != ':') continue;
        // The name SQLite gives includes the colon: ":id" is looked up as "id".
        const data::TParameter* p = params.FindParam(name + 1);
        if (!p) throw EDatabaseError(std::string("Parameter '") + (name + 1) + "' has no value.");
        std::string value = text::Trim(p->Value);
        if (p->IsNull) {
            sqlite3_bind_null(stmt, i);
        } else if (p->DataType == data::TParamType::String) {
            // A String is bound as it stands, blanks included, and an empty one stays an empty
            // text. SQLITE_TRANSIENT makes SQLite take its own copy, needed because utf8 is gone
            // before the statement is stepped.
            std::string utf8 = text::ToUtf8(p->Value);
            sqlite3_bind_text(stmt, i, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        } else if (value.empty()) {
            // For the other types an empty or blank value means null, not zero or an error.
            sqlite3_bind_null(stmt, i);
        } else if (p->DataType == data::TParamType::Integer) {
            const std::optional<long long> v = text::ReadWhole(value, INT64_MIN, INT64_MAX);
            if (!v)
                throw EDatabaseError("'" + p->Value + "' is not a valid integer for parameter '" + p->Name +
                                     "'");
            sqlite3_bind_int64(stmt, i, *v);
        } else {
            // A currency value: what the client's money and quantity columns hold.
            const std::optional<double> v =
                text::ReadDecimal(value, -text::kCurrencyMost, text::kCurrencyMost);
            if (!v)
                throw EDatabaseError("'" + p->Value + "' is not a valid number for parameter '" + p->Name +
                                     "'");
            sqlite3_bind_double(stmt, i, *v);
        }
    }
}

TValue ColumnValue(sqlite3_stmt* stmt, int col) {
    switch (sqlite3_column_type(stmt, col)) {
        case SQLITE_INTEGER:
            return TValue::Int(sqlite3_column_int64(stmt, col));
        case SQLITE_FLOAT:
            return TValue::Float(sqlite3_column_double(stmt, col));
        case SQLITE_NULL:
            return TValue::Null();
        default: {
            // The text is fetched before its length, because fetching may convert the value and
            // the length must be that of the converted bytes. A zero-length blob gives a null
            // pointer, read as an empty text.
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
            return TValue::Text(text::FromUtf8(std::string(p ? p : "", sqlite3_column_bytes(stmt, col))));
        }
    }
}

// SQLite reads a statement up to its first NUL: the rest would be dropped unseen, a script's later
// statements never run.
void RefuseNul(const std::string& sql) {
    if (sql.find('\0') != std::string::npos) throw EDatabaseError("Statement holds a NUL character.");
}

}  // namespace

TSqliteDatabase::TSqliteDatabase(const std::string& fileName, EOpen mode) {
    const int flags = SQLITE_OPEN_READWRITE | (mode == EOpen::OrCreate ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(fileName.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // SQLite leaves a handle even when opening fails, unless memory ran out. The message
        // belongs to that handle, so it is copied before the close; the destructor does not run
        // after the throw.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw EDatabaseError("Cannot open " + fileName + ": " + message);
    }
    // SQLite opens a file it may not write read-only without a word; the client writes every bill's outcome
    // into its database, so such a file would take a bill's post and lose its mark.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        sqlite3_close(db_);
        throw EDatabaseError("Cannot open " + fileName +
                             ": the database is read-only here (no write permission), and the client writes "
                             "into it");
    }
    // A statement that meets another connection's lock waits up to 5 seconds before it fails as
    // busy.
    sqlite3_busy_timeout(db_, 5000);
    // The client has no transaction for a plug-in, so every statement that writes is a commit of its own.
    // With the write-ahead journal a commit appends to one file and syncs it once, where the rollback journal
    // creates, syncs and deletes a file of its own; FULL syncs at every commit, so a returned commit is
    // durable. The journal mode is kept in the file, and an older file is switched here.
    char* error = nullptr;
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, &error) !=
        SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        sqlite3_close(db_);
        throw EDatabaseError("Cannot open " + fileName + ": " + message);
    }
}

TSqliteDatabase::~TSqliteDatabase() {
    open_.clear();
    // Each Statement ends within Query or Run, so none is left over that would make SQLite refuse
    // the close.
    sqlite3_close(db_);
}

void TSqliteDatabase::CreateSchema() {
    char* error = nullptr;
    // One transaction: one write to disk instead of one per table.
    std::string script = std::string("BEGIN;\n") + SchemaSql() + "\nCOMMIT;";
    if (sqlite3_exec(db_, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // A failing statement can leave the transaction open. Rolling back removes the tables made
        // so far and lets the connection begin another; passing no error pointer keeps the first
        // message for the exception.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        std::string message = error ? error : "";
        sqlite3_free(error);
        throw EDatabaseError("Cannot create the client schema: " + message);
    }
}

std::vector<std::pair<std::string, long long>> TSqliteDatabase::TablesWithRows() {
    std::vector<std::pair<std::string, long long>> held;
    // "_" stands for any character in a like pattern, so it is escaped to leave out just the names
    // that begin with "sqlite_", which SQLite reserves for itself.
    auto tables = Query(
        "select name from sqlite_master where type = 'table' and name not like 'sqlite\\_%' "
        "escape '\\' order by name");
    for (tables->First(); !tables->Eof(); tables->Next()) {
        const std::string name = tables->FieldByName("name").AsString();
        // A table name cannot be a bound parameter, so it is quoted, with inner quotes doubled.
        auto count = Query("select count(*) as n from \"" + text::ReplaceAll(name, "\"", "\"\"") + "\"");
        if (const long long rows = count->FieldByName("n").AsInteger(); rows > 0)
            held.emplace_back(name, rows);
    }
    return held;
}

void TSqliteDatabase::Execute(const std::string& sql) { Run(sql, nullptr); }

void TSqliteDatabase::Run(const std::string& sql, const TParameters* params) {
    RefuseNul(sql);
    // An empty FailOn must be ruled out first, since an empty text is found in every statement. A
    // match refuses the whole script before any of it runs.
    if (!FailOn.empty() && sql.find(FailOn) != std::string::npos)
        throw EDatabaseError("Statement refused by the test.");
    std::string utf8 = text::ToUtf8(sql);
    const char* tail = utf8.c_str();
    // Each statement is prepared only after the one before it has run, so a script can create a
    // table and then fill it. Without a transaction in the script, statements that ran before a
    // failing one stay committed.
    while (tail && !AllBlank(tail)) {
        Statement stmt(db_, tail);
        // A stretch holding only a comment or a lone ";" prepares to no statement; tail has
        // already moved past it.
        if (!stmt.get()) continue;
        if (params) Bind(stmt.get(), *params);
        int rc;
        // Rows are dropped, but the statement must be stepped to its end to complete.
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) Fail(db_);
    }
}

std::unique_ptr<TDataSet> TSqliteDatabase::Query(const std::string& sql) {
    RefuseNul(sql);
    if (!FailOn.empty() && sql.find(FailOn) != std::string::npos)
        throw EDatabaseError("Statement refused by the test.");
    std::string utf8 = text::ToUtf8(sql);
    const char* tail = utf8.c_str();
    Statement stmt(db_, tail);
    if (!stmt.get()) throw EDatabaseError("Empty statement.");
    std::vector<std::string> names;
    int columns = sqlite3_column_count(stmt.get());
    for (int c = 0; c < columns; ++c) names.push_back(text::FromUtf8(sqlite3_column_name(stmt.get(), c)));
    std::vector<std::vector<TValue>> rows;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        std::vector<TValue> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) row.push_back(ColumnValue(stmt.get(), c));
        rows.push_back(std::move(row));
    }
    // An error halfway raises and drops the rows read so far, so a partial result is not taken for
    // a whole one.
    if (rc != SQLITE_DONE) Fail(db_);
    return std::make_unique<TDataSet>(std::move(names), std::move(rows));
}

void TSqliteDatabase::Reserved1() { throw std::logic_error("HostDatabase slot 1 is not for plug-ins"); }
void TSqliteDatabase::Reserved2() { throw std::logic_error("HostDatabase slot 2 is not for plug-ins"); }
void TSqliteDatabase::Reserved7() { throw std::logic_error("HostDatabase slot 7 is not for plug-ins"); }
void TSqliteDatabase::Reserved8() { throw std::logic_error("HostDatabase slot 8 is not for plug-ins"); }

THandle TSqliteDatabase::OpenQuery(const std::string& sql, std::int32_t, std::int32_t) {
    statements_.push_back(sql);
    if (OnStatement) OnStatement(sql);
    auto dataSet = Query(sql);
    // A handle is used up only once the read has succeeded.
    THandle handle = nextHandle_++;
    open_.emplace(handle, std::move(dataSet));
    return handle;
}

TExecInfo TSqliteDatabase::ExecSQL(const std::string& sql, TParameters* params, std::int32_t) {
    statements_.push_back(sql);
    if (OnStatement) OnStatement(sql);
    Run(sql, params);
    TExecInfo info;
    // Run raises on failure, so this reply is given only when the whole script ran.
    info.Reply = "1";
    return info;
}

THandle TSqliteDatabase::OpenPagedQuery(const std::string& command, std::int32_t) {
    // The recorder's reply is not used here: the caller gets a handle to the page instead.
    commands_.Record(command);
    THostCommand parsed;
    if (!ParseHostCommand(command, parsed)) throw EDatabaseError("Not a host command: " + command);
    auto dataSet = Query(PagedQuerySql(parsed));
    THandle handle = nextHandle_++;
    open_.emplace(handle, std::move(dataSet));
    return handle;
}

TExecInfo TSqliteDatabase::CallHostFunction(const std::string& command, std::int32_t) {
    TExecInfo info;
    // Nothing runs in the database; the answer is the one set for the command's name, or "1".
    info.Reply = commands_.Record(command);
    return info;
}

TDataSet* TSqliteDatabase::GetDataSet(THandle handle) {
    auto it = open_.find(handle);
    if (it == open_.end()) throw EDatabaseError("Unknown result set handle " + text::IntToStr(handle));
    // The data set stays owned by open_, so the pointer is good only until CloseQuery for this
    // handle.
    return it->second.get();
}

void TSqliteDatabase::CloseQuery(THandle handle) {
    if (open_.erase(handle) == 0) throw EDatabaseError("Result set handle closed twice or never opened");
}

}  // namespace host
