#include "core/debuglog.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>

#include "core/hostlink.h"
#include "platform/forms/forms.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "platform/xml/xml.h"

namespace core {
namespace {

// The file kept open for the scopes that live; the client calls a plug-in from one thread.
struct TKeptLog {
    int scopes = 0;
    std::string path;  // of the open file
    std::ofstream file;
};

TKeptLog& KeptLog() {
    static TKeptLog kept;
    return kept;
}

struct TSecretLists {
    std::vector<std::string> settings, address;
    std::vector<std::string> all;  // both, longest first: a secret that holds another is masked whole
};

TSecretLists& SecretLists() {
    static TSecretLists lists;
    return lists;
}

// The part with every secret written as kMasked; the part itself when none stands in it.
std::string_view Masked(std::string_view part, std::string& masked) {
    for (const std::string& secret : SecretLists().all) {
        size_t at = part.find(secret);
        if (at == std::string_view::npos) continue;
        // In a system text a byte match may start inside a character; in UTF-8 none does, where the system
        // text's rule would skip the bytes of a character it misreads.
        const bool utf8 = text::IsValidUtf8(part);
        if (!utf8) at = text::FindText(part, secret);
        std::string out;
        size_t from = 0;
        for (; at != std::string_view::npos;
             at = utf8 ? part.find(secret, from) : text::FindText(part, secret, from)) {
            out.append(part.substr(from, at - from)).append(kMasked);
            from = at + secret.size();
        }
        if (from == 0) continue;
        out.append(part.substr(from));
        masked = std::move(out);
        part = masked;
    }
    return part;
}

}  // namespace

void SetLogSecrets(TLogSecrets list, std::vector<std::string> secrets) {
    TSecretLists& lists = SecretLists();
    (list == TLogSecrets::Settings ? lists.settings : lists.address) = std::move(secrets);
    lists.all = lists.settings;
    lists.all.insert(lists.all.end(), lists.address.begin(), lists.address.end());
    std::erase(lists.all, std::string());
    std::sort(lists.all.begin(), lists.all.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    lists.all.erase(std::unique(lists.all.begin(), lists.all.end()), lists.all.end());
}

TDebugLogScope::TDebugLogScope() { ++KeptLog().scopes; }

TDebugLogScope::~TDebugLogScope() {
    TKeptLog& kept = KeptLog();
    if (--kept.scopes > 0) return;
    kept.file.close();
    kept.path.clear();
}

void WriteDebugLog(const std::string& line) { WriteDebugLog(std::initializer_list<std::string_view>{line}); }

void WriteDebugLog(std::initializer_list<std::string_view> parts) {
    try {
        const text::TDateTime now = text::Now();
        const std::string folder = forms::ExeFolder() + PluginWords().LogFolder;
        const std::string path = folder + text::FormatDateTime("yyyy-mm-dd", now) + ".Log";
        const std::string stamp = text::FormatDateTime("hh:nn:ss:zzz", now) + ":";
        TKeptLog& kept = KeptLog();
        const bool keep = kept.scopes > 0;
        std::ofstream single;
        std::ofstream& file = keep ? kept.file : single;
        if (!keep || kept.path != path) {
            file.close();
            if (keep) kept.path.clear();
            std::filesystem::create_directories(folder);
            file.clear();
            file.open(path, std::ios::binary | std::ios::app);
            if (!file) return;
            if (keep) kept.path = path;
        }
        const auto write = [&file](std::string_view part) {
            file.write(part.data(), static_cast<std::streamsize>(part.size()));
        };
        write(stamp);
        std::string masked;
        for (std::string_view part : parts) write(Masked(part, masked));
        write("\r\n");
        file.flush();
        if (!file && keep) {
            // A full disk: the next line tries the file opened afresh.
            file.close();
            kept.path.clear();
        }
    } catch (const std::exception&) {
        // A read-only program folder or a full disk: the operation goes on without its log line.
    }
}

bool LoadDebugFlag() {
    ini::TIniFile file(forms::ExeFolder() + PluginWords().IniName);
    return file.ReadString("Default", "IsDebug", "0") == "1";
}

std::string LoggedDocument(const xml::Document& doc, bool debug, const std::string& caption) {
    std::string utf8 = doc.Text();
    if (debug) WriteDebugLog({caption, text::FromUtf8(utf8)});
    return utf8;
}

}  // namespace core
