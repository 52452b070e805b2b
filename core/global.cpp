/*
 * Keeps the plug-in's process-wide state and the helpers around it. LibraryAttach sets the ini and
 * log names and creates the host link, BindClient fills that link with the client's objects, and
 * LibraryDetach frees it and puts the former application back. ExecSql reaches the database
 * through the link and so needs BindClient first, while the log and the debug switch need only the
 * names. The hexadecimal and URL coding uses none of this state.
 */
#include "core/global.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/ini/ini.h"
#include "platform/text/text.h"

namespace core {
namespace {

// These names hold until SetPluginWords replaces them; each is appended as it stands to
// forms::ExeFolder().
TPluginWords pluginWords{"WmsLink.ini", "WMSLog/"};
THostLink* hostLink = nullptr;
TApplication* applicationAtLoad = nullptr;

}  // namespace

void SetPluginWords(const TPluginWords& words) { pluginWords = words; }
const TPluginWords& PluginWords() { return pluginWords; }

THostLink* HostLink() { return hostLink; }

// An existing link is kept, so BindClient fills the one LibraryAttach made and pointers from
// HostLink() stay valid.
void CreateHostLink() {
    if (!hostLink) hostLink = new THostLink();
}

void FreeHostLink() {
    delete hostLink;
    // Back to null, so a second call deletes nothing and CreateHostLink can make a new link.
    hostLink = nullptr;
}

HostDatabase& Database() {
    // A link alone is not enough: BindClient accepts a null database, and the error then comes
    // here, at the first use.
    if (!hostLink || !hostLink->Database)
        throw std::logic_error("WMS 接口插件尚未初始化：客户端须先调用 Init，再调用插件的操作。");
    return *hostLink->Database;
}

void BindClient(TApplication* application, HostDatabase* database, std::int32_t reserved,
                HostSession* session, HostServices* services) {
    // Every box and window of the plug-in goes through it: without one the first box would fail.
    if (!application)
        throw std::invalid_argument("WMS 接口插件初始化失败：客户端须在 Init 中给出它的应用程序对象。");
    // Nothing is changed before the check above, so a refused call leaves an earlier binding as it
    // was.
    forms::SetApplication(application);
    CreateHostLink();
    hostLink->Database = database;
    hostLink->Reserved = reserved;
    hostLink->Session = session;
    hostLink->Services = services;
}

void LibraryAttach(const TPluginWords& words) {
    SetPluginWords(words);
    CreateHostLink();
    // Must be read before BindClient sets the client's application, or LibraryDetach would put
    // back the wrong one.
    applicationAtLoad = forms::CurrentApplication();
}

void LibraryDetach() {
    FreeHostLink();
    forms::SetApplication(applicationAtLoad);
}

char HexDigit(int value) { return "0123456789ABCDEF"[value & 0x0F]; }

// Changes ch in place to decimal text: "b" becomes "11". Digits, other characters and longer
// strings stay as they are.
void HexCharValue(std::string& ch) {
    if (ch.size() != 1) return;
    char c = ch[0];
    if (c >= 'a' && c <= 'f')
        ch = text::IntToStr(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
        ch = text::IntToStr(c - 'A' + 10);
}

namespace {
// A digit's value, a hex letter's 10 to 15, any other character 0.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}
}  // namespace

// "1F" gives 1 * 16 + 15 = 31, an empty text 0. A character that is no hex digit counts as a zero
// digit: "1G" gives 16.
int HexToInt(const std::string& hex) {
    int result = 0;
    for (char c : hex) result = result * 16 + HexValue(c);
    return result;
}

std::string UrlEncode(const std::string& text) { return UrlEncode(text, 99999); }

std::string UrlEncode(const std::string& text, size_t maxEncoded) {
    std::string out;
    out.reserve(std::min(text.size() * 3, maxEncoded));
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += static_cast<char>(c);
        } else if (c == ' ' || (c >= '\t' && c <= '\r')) {
            out += '+';
        } else {
            out += '%';
            out += HexDigit(c >> 4);
            out += HexDigit(c & 0x0F);
        }
        // Tested after each byte, so a text of exactly maxEncoded passes. With a limit of 3, "a/"
        // becomes "a%2F", 4 characters, and raises.
        if (out.size() > maxEncoded)
            throw std::length_error("UrlEncode: 编码后的文本超过 " + std::to_string(maxEncoded) + " 个字符");
    }
    return out;
}

std::string UrlDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Up to two characters make the number; a value of 0 appends nothing.
            int value = 0;
            // Advancing i here makes the outer loop skip the digits. "%41+b%" gives "A b": the
            // last "%" has no digits, so its value stays 0.
            for (size_t k = 0; k < 2 && i + 1 < text.size(); ++k) value = value * 16 + HexValue(text[++i]);
            if (value != 0) out += static_cast<char>(value);
        } else {
            out += c;
        }
    }
    return out;
}

void WriteDebugLog(const std::string& line) {
    try {
        std::filesystem::path folder = forms::ExeFolder() + pluginWords.LogFolder;
        // The stream creates no folders, so the folder must exist before the file is opened.
        std::filesystem::create_directories(folder);
        std::string day = text::FormatDateTime("yyyy-mm-dd", text::Now());
        // Binary mode keeps the CR LF written below from being translated again on Windows.
        std::ofstream file(folder / (day + ".Log"), std::ios::binary | std::ios::app);
        if (!file) return;
        file << text::FormatDateTime("hh:nn:ss:zzz", text::Now()) << ':' << line << "\r\n";
    } catch (const std::exception&) {
        // A read-only program folder or a full disk: the operation goes on without its log line.
    }
}

TExecInfo ExecSql(const std::string& sql, TParameters* params) { return Database().ExecSQL(sql, params, 0); }

// The SQL must name its column "value", and only the first row is read. An error is logged
// whatever the debug switch says and returns "", just like no row, so the caller cannot tell them
// apart.
std::string QueryScalar(const std::string& sql) {
    if (text::Trim(sql).empty()) return "";
    try {
        TQuery query(sql);
        TDataSet& ds = query.DataSet();
        return ds.Eof() ? std::string() : ds.FieldByName("value").AsString();
    } catch (const std::exception& e) {
        WriteDebugLog(std::string("数据库操作异常：") + e.what() + " SQL=" + sql);
        return "";
    }
}

// Unlike QueryScalar, this lets a database error reach the caller; "" means no row or an empty
// value.
std::string GetCfgValue(const std::string& key) {
    TQuery query("select CfgValue from G_Cfg_Sys where CfgKey=" + QuotedStr(key));
    TDataSet& ds = query.DataSet();
    return ds.IsEmpty() ? std::string() : ds.FieldByName("CfgValue").AsString();
}

void TPluginObject::DebugLogUtf8(const std::string& caption, const std::string& utf8) const {
    // The caption is joined unconverted, so it must already be in the system code page.
    if (IsDebug) WriteDebugLog(caption + text::FromUtf8(utf8));
}

bool LoadDebugFlag() {
    ini::TIniFile file(forms::ExeFolder() + pluginWords.IniName);
    return file.ReadString("Default", "IsDebug", "0") == "1";
}

// Makes an SQL literal by doubling each quote: O'Neil becomes 'O''Neil', and an empty text becomes
// two quotes.
std::string QuotedStr(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

}  // namespace core
