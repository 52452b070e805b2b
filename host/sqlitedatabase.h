#pragma once
// The client's database accessor over SQLite. Statements arrive in the system code page and are run as UTF-8;
// texts come back in the system code page. Result sets are read whole when they open.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/client.h"
#include "host/hostcommands.h"

struct sqlite3;

namespace host {

class TSqliteDatabase final : public HostDatabase {
public:
    enum class EOpen { OrCreate, Existing };
    // Opens the database file, creating it unless Existing is asked for; raises data::EDatabaseError when it
    // cannot, and when the file may only be read.
    explicit TSqliteDatabase(const std::string& fileName, EOpen mode = EOpen::OrCreate);
    ~TSqliteDatabase();
    TSqliteDatabase(const TSqliteDatabase&) = delete;
    TSqliteDatabase& operator=(const TSqliteDatabase&) = delete;

    void CreateSchema();
    // The tables that hold rows, by name, with their number of rows.
    std::vector<std::pair<std::string, long long>> TablesWithRows();
    // Runs statements from the host side (fixtures), system code page.
    void Execute(const std::string& sql);

    void Reserved1() override;
    void Reserved2() override;
    THandle OpenQuery(const std::string& sql, std::int32_t, std::int32_t) override;
    TExecInfo ExecSQL(const std::string& sql, TParameters* params, std::int32_t) override;
    THandle OpenPagedQuery(const std::string& command, std::int32_t) override;
    TExecInfo CallHostFunction(const std::string& command, std::int32_t) override;
    void Reserved7() override;
    void Reserved8() override;
    TDataSet* GetDataSet(THandle handle) override;
    void CloseQuery(THandle handle) override;

    // Result sets opened and not yet closed.
    int OpenHandles() const { return static_cast<int>(open_.size()); }
    // Every statement as it arrived, in order (OpenQuery and ExecSQL).
    const std::vector<std::string>& Statements() const { return statements_; }
    THostCommandRecorder& HostCommands() { return commands_; }

    // When set, a statement containing this text raises as a failing statement would.
    std::string FailOn;
    // When set, called with every statement as it arrives (OpenQuery and ExecSQL), before it runs; what it
    // raises fails the statement.
    std::function<void(const std::string& sql)> OnStatement;

private:
    std::unique_ptr<TDataSet> Query(const std::string& sql);
    void Run(const std::string& sql, const TParameters* params);

    sqlite3* db_ = nullptr;
    std::map<THandle, std::unique_ptr<TDataSet>> open_;
    THandle nextHandle_ = 1;
    std::vector<std::string> statements_;
    THostCommandRecorder commands_;
};

}  // namespace host
