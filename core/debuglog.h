#pragma once
// The plug-in's debug log: the day's file in its log folder and the debug switch of its ini file.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace xml {
class Document;
}

namespace core {

// Appends "hh:nn:ss:zzz:" + text + CR LF to the day's file of the plug-in's log folder, the line with one
// write to the file opened for appending: another process logging at the same time never puts its bytes
// inside it. A log that cannot be written never changes what an operation does, so file errors stay
// here; after a line a full disk cut short, the next starts on a line of its own.
void WriteDebugLog(const std::string& text);
// The same for a line made of these parts in this order, written without joining them first: a line that
// holds a whole request or reply is not copied to put its caption in front.
void WriteDebugLog(std::initializer_list<std::string_view> parts);

// What a log line writes in place of a secret.
inline constexpr std::string_view kMasked = "******";

// The secrets no log line shows, in two lists: those of the plug-in's settings, set as the settings are read,
// and the forms of the user part of the address the transport posts to, set at each post. Setting a list
// replaces it whole. From then on every text of either list is written as kMasked wherever it stands in a
// part of a line, its "&", "<", ">", '"' and "'" also as XML writes them (a named entity or a decimal or
// hexadecimal character reference, each its own way). Each part is searched as it was given, and a secret is
// masked wherever its bytes stand, together with the characters it touches: UTF-8 characters in a part that
// is well-formed UTF-8, system-text characters in any other. Either reading is a guess (a code-page text may
// be well-formed UTF-8, a reply with one stray byte is not), so no secret's bytes are shown whichever holds,
// and no character is cut. Where two secrets overlap, one mask stands for both. A line costs one walk a
// secret.
enum class TLogSecrets { Settings, Address };
void SetLogSecrets(TLogSecrets list, std::vector<std::string> secrets);

// While one lives (the outermost of nested ones), the log file stays open between lines: an operation's lines
// cost a write each, not an open and a close. A line of another day or another folder opens its own file;
// a failed write closes the file, and the next line opens it again. Once the last scope ends nothing is open.
class TDebugLogScope {
public:
    TDebugLogScope();
    ~TDebugLogScope();
    TDebugLogScope(const TDebugLogScope&) = delete;
    TDebugLogScope& operator=(const TDebugLogScope&) = delete;
};

// True exactly when "IsDebug" of section "Default" in the plug-in's ini file reads "1".
bool LoadDebugFlag();

// The document's UTF-8 text, the one step from a built request document to what is posted: while debug is
// set it is logged after the caption, in the system code page (converted only for a line that is written).
std::string LoggedDocument(const xml::Document& doc, bool debug, const std::string& caption);

}  // namespace core
