/*
 * Gives a test a client around the real plug-in library, with a folder, database and application
 * object of its own. The constructor builds the database and the application object, then loads
 * the library through Reload; Init is a separate call, so a test can first write settings with
 * SetCfg or WriteIni. A test reads the outcome back through the same database (Scalar, Count), the
 * recorded boxes and the log file. The plug-in receives raw pointers to members of the host, so it
 * has to be unloaded before they go.
 */
#include "tests/support/plugin_host.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/text/text.h"

namespace support {

TempDir::TempDir() {
    // mkdtemp writes the name it chose over the six X's in place, so pattern holds the real folder
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "wmstest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner rights come back first, so a folder that a test made read-only can still be emptied.
    // Errors go into ec, for a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(path_, ec);
}

std::string BinPath(const std::string& file) { return std::string(WMS_BIN_DIR) + "/" + file; }

TCommandResult RunCommand(const std::string& command) {
    TCommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buf[512];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) result.out.append(buf, n);
    int status = pclose(pipe);
    // A shell line "exit 3" gives 3; one ended by a signal gives -1, as does a pipe that never
    // opened.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string ScreenshotPath(const std::string& file) {
    std::filesystem::path folder = std::filesystem::path(WMS_BIN_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    return (folder / file).string();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // For a missing file this inserts nothing, which gives the "" callers rely on.
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

PluginHost::PluginHost(const std::string& pluginName) : name_(pluginName) {
    db_ = std::make_unique<host::TSqliteDatabase>(dir_.Path() + "/shop.db");
    // A test's database lives for the test only: no waiting for the disk after every statement.
    db_->Execute("PRAGMA synchronous=OFF");
    db_->CreateSchema();
    app_ = std::make_unique<forms::TRecordingApplication>(dir_.Path() + "/Zembrin");
    session_.SessionText = "SESSION-1";
    Reload();
}

// Whatever a test checks, every result set the plug-in opened is closed by its end.
PluginHost::~PluginHost() {
    if (db_) {
        EXPECT_EQ(db_->OpenHandles(), 0) << "a result set of " << name_ << " was left open";
    }
    // Unloaded after the count, so a result set that only unloading would close is still reported.
    Unload();
}

void PluginHost::Reload() {
    // The old library goes first: assigning to library_ alone would construct the new one while
    // the old still lives. The new object knows no client until Init is called again.
    Unload();
    library_ = std::make_unique<host::TPluginLibrary>(BinPath(name_ + ".so"));
    plugin_ = library_->QueryInterFace();
    if (!plugin_) throw std::runtime_error(name_ + " gave no plug-in object");
}

void PluginHost::Init() { plugin_->Init(app_.get(), db_.get(), 0, &session_, &services_); }

void PluginHost::Unload() {
    library_.reset();
    // The object came from the library, so the pointer must not outlive it; Plugin() and -> may be
    // used again only after Reload.
    plugin_ = nullptr;
}

void PluginHost::SetCfg(const std::string& key, const std::string& value) {
    // Makes an SQL literal: O'Brien becomes 'O''Brien', and a, NUL, b becomes 'a'||char(0)||'b'.
    auto quoted = [](const std::string& t) {
        std::string out = "'";
        // A statement holds no NUL: one in a value goes as char(0).
        for (char c : t)
            out += c == '\'' ? std::string("''") : c == '\0' ? "'||char(0)||'" : std::string(1, c);
        return out + "'";
    };
    // Deleting before inserting leaves one row for the key however often it is set.
    db_->Execute("delete from G_Cfg_Sys where CfgKey=" + quoted(key) +
                 ";insert into G_Cfg_Sys(CfgKey,CfgValue) values(" + quoted(key) + "," + quoted(value) + ")");
}

std::string PluginHost::Scalar(const std::string& sql) {
    THandle h = db_->OpenQuery(sql, 0, 0);
    TDataSet* ds = db_->GetDataSet(h);
    std::string value = ds->IsEmpty() || ds->FieldCount() == 0 ? std::string() : ds->Fields(0).AsString();
    // Closed here because the destructor expects no open handles, those of the test's own queries
    // included.
    db_->CloseQuery(h);
    return value;
}

int PluginHost::Count(const std::string& sql) {
    THandle h = db_->OpenQuery(sql, 0, 0);
    int n = db_->GetDataSet(h)->RecordCount();
    db_->CloseQuery(h);
    return n;
}

std::vector<std::string> PluginHost::BoxTexts() const {
    std::vector<std::string> out;
    for (const auto& box : app_->boxes) out.push_back("[" + box.caption + "] " + box.text);
    return out;
}

std::string PluginHost::LogText(const std::string& logFolder) const {
    std::string day = text::FormatDateTime("yyyy-mm-dd", text::Now());
    return ReadFile(dir_.Path() + "/WMSLog/" + logFolder + "/" + day + ".Log");
}

void PluginHost::WriteIni(const std::string& content) const {
    WriteFile(dir_.Path() + "/" + name_ + ".ini", content);
}

}  // namespace support
