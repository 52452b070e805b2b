#pragma once
// What every plug-in carries: its link to the client, its provider words, the form coding of request bodies,
// the debug log and the single-value reads of the client's database.

#include <cstdint>
#include <memory>
#include <string>

#include "core/client.h"

namespace core {

// The words that tell one plug-in's copy of the framework from another's.
struct TPluginWords {
    // The ini file of the debug switch, beside the client's program ("WmsLinkXX.ini").
    const char* IniName;
    // The log folder below the client's program folder ("WMSLog/XXLog/").
    const char* LogFolder;
};
void SetPluginWords(const TPluginWords& words);
const TPluginWords& PluginWords();

// The record through which every part of a plug-in reaches the client; set by Init.
struct THostLink {
    HostDatabase* Database = nullptr;
    std::int32_t Reserved = 0;
    HostSession* Session = nullptr;
    HostServices* Services = nullptr;
};
THostLink* HostLink();
void CreateHostLink();
void FreeHostLink();

// HostLink's accessor; raises when the client has not called Init yet.
HostDatabase& Database();

// Init's binding: the client's application object becomes the plug-in's, and the host link takes the
// accessor, the reserved integer, the session and (EMS only; the others pass nullptr) the client's services.
// Raises, binding nothing, when the client gives no application object.
void BindClient(TApplication* application, HostDatabase* database, std::int32_t reserved,
                HostSession* session, HostServices* services);

// ShowSettings's window: created without owner, filled with the plug-in object's settings by `fill`, loaded
// from the client's database and returned unshown; freed again when filling or loading raises.
template <class TWindow, class Fill>
forms::TForm* CreateSettingsWindow(Fill fill) {
    Database();  // raises before Init: the window reads the client's database
    auto form = std::make_unique<TWindow>(nullptr);
    fill(*form);
    form->LoadSettings();
    return form.release();
}

// Called from a plug-in's library constructor and destructor: the host link, and the toolkit's application
// object remembered at load and put back at unload.
void LibraryAttach(const TPluginWords& words);
void LibraryDetach();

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

    TDataSet& DataSet() const { return *db_->GetDataSet(handle_); }
    TDataSet* operator->() const { return db_->GetDataSet(handle_); }

private:
    HostDatabase* db_;
    THandle handle_;
};

char HexDigit(int value);
void HexCharValue(std::string& ch);
int HexToInt(const std::string& hex);
// Letters and digits as they are, white space as "+", every other byte as "%XX". Raises when the encoded
// text would be longer than 99,999 characters (the SF and HT bodies' fixed buffer), or than maxEncoded.
std::string UrlEncode(const std::string& text);
std::string UrlEncode(const std::string& text, size_t maxEncoded);
std::string UrlDecode(const std::string& text);

// Appends "hh:nn:ss:zzz:" + text + CR LF to the day's file of the plug-in's log folder. A log that cannot be
// written never changes what an operation does, so file errors stay here.
void WriteDebugLog(const std::string& text);

// Runs a statement on the client's database; database errors reach the caller.
TExecInfo ExecSql(const std::string& sql, TParameters* params = nullptr);

// The "value" column of the first row, or "" for no row, a blank statement or a database error (logged).
std::string QueryScalar(const std::string& sql);

// The CfgValue of the G_Cfg_Sys row with that key, "" when there is none. Database errors reach the caller.
std::string GetCfgValue(const std::string& key);

// True exactly when "IsDebug" of section "Default" in the plug-in's ini file reads "1".
bool LoadDebugFlag();

// The text of a field of the result set's current row.
inline std::string FieldText(const TDataSet& ds, const char* name) { return ds.FieldByName(name).AsString(); }

// The text as an SQL string literal, inner quotes doubled.
std::string QuotedStr(const std::string& text);

// What every plug-in object shares: the debug switch, read once at the first operation that reads it.
class TPluginObject : public IDodUvef {
public:
    std::string GetInfoText() override { return ""; }

    void EnsureDebugFlag() {
        if (debugFlagRead_) return;
        debugFlagRead_ = true;
        IsDebug = LoadDebugFlag();
    }
    bool DebugFlagRead() const { return debugFlagRead_; }

    // Logs the caption and text only while the debug switch is on.
    void DebugLog(const std::string& caption, const std::string& text) const {
        if (IsDebug) WriteDebugLog(caption + text);
    }
    // The same for a UTF-8 document, logged as a system text: it is converted only for a line that is
    // written.
    void DebugLogUtf8(const std::string& caption, const std::string& utf8) const;

    bool IsDebug = false;

protected:
    ~TPluginObject() = default;

private:
    bool debugFlagRead_ = false;
};

}  // namespace core
