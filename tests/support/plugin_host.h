#pragma once
// A client for one test: a fresh SQLite database with the client schema, a temporary program folder (ini file
// and WMSLog/), the recording application object, and the real plug-in library loaded from the build.

#include <memory>
#include <string>
#include <vector>

#include "core/client.h"
#include "host/hostservices.h"
#include "host/pluginloader.h"
#include "host/sqlitedatabase.h"

namespace support {

// A folder removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The full path of a file the build put into its bin folder.
std::string BinPath(const std::string& file);

// What a shell command line printed (standard output) and its exit status (-1 when it did not exit).
struct TCommandResult {
    int status = -1;
    std::string out;
};
TCommandResult RunCommand(const std::string& command);

// The path of a picture in the build's screenshots folder (beside bin/), made when missing.
std::string ScreenshotPath(const std::string& file);

// Reads a whole file ("" when missing).
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

class PluginHost {
public:
    // Loads "WmsLinkSF" and the like; the database is created with the client schema.
    explicit PluginHost(const std::string& pluginName);
    ~PluginHost();

    // Init with this client's application object, database and session.
    void Init();
    void Unload();
    void Reload();

    IDodUvef& Plugin() { return *plugin_; }
    IDodUvef* operator->() { return plugin_; }
    host::TSqliteDatabase& Db() { return *db_; }
    forms::TRecordingApplication& App() { return *app_; }
    HostSession& Session() { return session_; }
    // What Init hands over as the client's services; its support library records every export.
    host::TServicesObject& Services() { return services_; }
    const std::string& Dir() const { return dir_.Path(); }
    const std::string& PluginName() const { return name_; }

    // Host-side helpers; texts are system texts (literals in the tests are).
    void Exec(const std::string& sql) { db_->Execute(sql); }
    void SetCfg(const std::string& key, const std::string& value);
    // The first column of the first row as text, "" for no row.
    std::string Scalar(const std::string& sql);
    int Count(const std::string& sql);

    // The captions and texts of the boxes shown so far.
    std::vector<std::string> BoxTexts() const;
    // The plug-in's log file of today (below WMSLog/), "" when none.
    std::string LogText(const std::string& logFolder) const;
    // Writes the plug-in's ini file in the program folder.
    void WriteIni(const std::string& content) const;

private:
    std::string name_;
    TempDir dir_;
    std::unique_ptr<host::TSqliteDatabase> db_;
    std::unique_ptr<forms::TRecordingApplication> app_;
    HostSession session_;
    host::TServicesObject services_{dir_.Path()};
    std::unique_ptr<host::TPluginLibrary> library_;
    IDodUvef* plugin_ = nullptr;
};

}  // namespace support
