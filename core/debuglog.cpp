#include "core/debuglog.h"

#include <exception>
#include <filesystem>
#include <fstream>

#include "core/hostlink.h"
#include "platform/forms/forms.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "platform/xml/xml.h"

namespace core {

void WriteDebugLog(const std::string& line) {
    try {
        std::filesystem::path folder = forms::ExeFolder() + PluginWords().LogFolder;
        std::filesystem::create_directories(folder);
        std::string day = text::FormatDateTime("yyyy-mm-dd", text::Now());
        std::ofstream file(folder / (day + ".Log"), std::ios::binary | std::ios::app);
        if (!file) return;
        file << text::FormatDateTime("hh:nn:ss:zzz", text::Now()) << ':' << line << "\r\n";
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
    if (debug) WriteDebugLog(caption + text::FromUtf8(utf8));
    return utf8;
}

}  // namespace core
