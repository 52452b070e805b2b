// wmshost: a stand-in for the shop client. It loads a plug-in, hands it a real database and runs one of its
// operations, printing every message box and dialog as UTF-8 text (or showing real windows with --gui).

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/hostservices.h"
#include "host/pluginloader.h"
#include "host/sqlitedatabase.h"
#include "platform/forms/qtmessages.h"
#include "platform/text/text.h"

namespace {

const char* const kUsage =
    "usage: wmshost --create --db FILE\n"
    "       wmshost [--db FILE] [--dir DIR] [--gui] [--no-services] [--host-reply NAME=TEXT]... PLUGIN "
    "OPERATION\n"
    "       [ARG]\n"
    "       wmshost --help | --version\n"
    "PLUGIN is a path or a name such as WmsLinkSF looked up beside wmshost (installed in bin/ and lib/: in\n"
    "wmshost's folder/" WMS_PLUGINS_FROM_BIN
    "); OPERATION is one of\n"
    "GetInfoText ShowSettings SubmitStockIn CancelStockIn QueryStockInStatus CheckStockInAudit SubmitTrade\n"
    "CancelTrade QueryTradeStatus DeliverTrade TrackTradeStatus SubmitStockOut QueryStockOutStatus\n"
    "CheckStockOutAudit CancelStockOut. ARG is the bill id, a whole number (a comma list of them for\n"
    "QueryTradeStatus); GetInfoText and ShowSettings take none.\n"
    "--db is the client's database, by default shop.db in the program folder (--dir, by default wmshost's "
    "own),\n"
    "which must be there; --create makes a new one and refuses a database that holds rows.\n"
    "--host-reply makes the client answer its host command NAME (WMSStockOutCancel, ...) with TEXT instead\n"
    "of \"1\" (success); any other answer is the message the plug-in shows.\n"
    "--gui shows real windows and needs a display; without it every box and window is printed.\n"
    "--no-services: Init gets no services object, so there is no support library to export lists with.\n"
    "An option's value may also follow an equals sign: --db=FILE.\n"
    "Exit status: 0 when the operation returned, 1 when it raised, 2 for a usage error.\n";

// A usage error: what is wrong, in one line.
int Usage(const std::string& why) {
    std::cerr << "wmshost: " << why << "\n";
    return 2;
}

std::string SelfFolder() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string exe = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("./wmshost");
    return std::filesystem::path(exe).parent_path().string();
}

// The plug-ins are beside wmshost in a program folder and in the build tree; an install of the bin/ and
// lib/ layout has them in their folder below lib/.
std::string PluginFolder(const std::string& binFolder) {
    const std::filesystem::path installed = std::filesystem::path(binFolder) / WMS_PLUGINS_FROM_BIN;
    std::error_code error;
    if (std::filesystem::is_directory(installed, error)) return installed.lexically_normal().string();
    return binFolder;
}

using IdOperation = bool (IDodUvef::*)(std::int32_t);
using ShowOperation = void (IDodUvef::*)(std::int32_t);

const std::map<std::string, IdOperation> kBoolOperations = {
    {"SubmitStockIn", &IDodUvef::SubmitStockIn},
    {"CancelStockIn", &IDodUvef::CancelStockIn},
    {"CheckStockInAudit", &IDodUvef::CheckStockInAudit},
    {"SubmitTrade", &IDodUvef::SubmitTrade},
    {"CancelTrade", &IDodUvef::CancelTrade},
    {"DeliverTrade", &IDodUvef::DeliverTrade},
    {"SubmitStockOut", &IDodUvef::SubmitStockOut},
    {"CheckStockOutAudit", &IDodUvef::CheckStockOutAudit},
    {"CancelStockOut", &IDodUvef::CancelStockOut},
};
const std::map<std::string, ShowOperation> kShowOperations = {
    {"QueryStockInStatus", &IDodUvef::QueryStockInStatus},
    {"TrackTradeStatus", &IDodUvef::TrackTradeStatus},
    {"QueryStockOutStatus", &IDodUvef::QueryStockOutStatus},
};

// A bill id: a whole number, digits only.
bool ParseId(const std::string& s, std::int32_t& id) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (errno != 0 || v > INT32_MAX) return false;
    id = static_cast<std::int32_t>(v);
    return true;
}

// A batch of bill ids: whole numbers separated by commas, nothing else.
bool IsIdList(const std::string& list) {
    std::int32_t id = 0;
    for (size_t begin = 0;;) {
        const size_t comma = list.find(',', begin);
        if (!ParseId(list.substr(begin, comma - begin), id)) return false;
        if (comma == std::string::npos) return true;
        begin = comma + 1;
    }
}

// The plug-ins in a folder, by the name wmshost takes.
std::string PluginsIn(const std::string& folder) {
    std::vector<std::string> names;
    // Read without exceptions: a folder that fails half-way lists what was read.
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        if (entry->path().extension() == ".so") names.push_back(entry->path().stem().string());
    std::sort(names.begin(), names.end());
    std::string list;
    for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
    return list.empty() ? "none" : list;
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// Set while the QApplication is made: Qt ends the process when its platform cannot start (a display that
// does not answer), which the user is told in one line instead of Qt's advice to reinstall.
bool startingQt = false;
QString platformProblem;

void QtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (startingQt && type == QtFatalMsg) {
        std::cerr << "wmshost: cannot show windows: "
                  << (platformProblem.isEmpty() ? message.section('\n', 0, 0) : platformProblem).toStdString()
                  << "\n";
        std::_Exit(2);
    }
    if (startingQt && type == QtWarningMsg && platformProblem.isEmpty() && context.category &&
        std::strncmp(context.category, "qt.qpa.", 7) == 0)
        platformProblem = message;
    if (forms::IsQtPlatformNoise(type, context.category, message)) return;
    std::cerr << qFormatLogMessage(type, context, message).toStdString() << "\n";
}

// What an option takes as its value, or null for an option that takes none.
const char* ValueOf(const std::string& option) {
    if (option == "--db") return "a file";
    if (option == "--dir") return "a folder";
    if (option == "--host-reply") return "NAME=TEXT";
    return nullptr;
}

// What a path names. The file system's refusal (a link loop, a folder that may not be searched) is a problem
// said in words, never an exception.
struct TPathState {
    bool exists = false;
    bool folder = false;
    std::string problem;
};

TPathState StateOf(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return {true, S_ISDIR(st.st_mode), ""};
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return {false, false, std::strerror(errno)};
}

// "G_Cfg_Sys (4 rows), G_Trade_TradeList (1 row)": the tables that hold rows, the first few by name.
std::string Holdings(const std::vector<std::pair<std::string, long long>>& tables) {
    constexpr size_t kNamed = 4;
    std::string held;
    for (size_t i = 0; i < tables.size() && i < kNamed; ++i)
        held += (i ? ", " : "") + text::ToUtf8(tables[i].first) + " (" + std::to_string(tables[i].second) +
                (tables[i].second == 1 ? " row)" : " rows)");
    if (tables.size() > kNamed) held += " and " + std::to_string(tables.size() - kNamed) + " more tables";
    return held;
}

// What the command line asks for.
struct TOptions {
    std::string dbFile, dir, plugin, operation, arg;
    std::vector<std::pair<std::string, std::string>> hostReplies;
    bool create = false, gui = false, haveArg = false, services = true;
};

// An exit status: set when the command is done before it runs (help, version, a usage error).
using TDone = std::optional<int>;

TDone ParseArguments(int argc, char** argv, TOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // "--db=FILE" is "--db FILE".
        const size_t eq = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
        const std::string name = a.substr(0, eq);
        const bool inlineValue = eq != std::string::npos;
        if (const char* what = ValueOf(name)) {
            std::string value;
            if (inlineValue) {
                value = a.substr(eq + 1);
            } else if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) {
                value = argv[++i];
            }
            if (value.empty()) return Usage(name + " needs " + what);
            if (name == "--db") o.dbFile = value;
            if (name == "--dir") o.dir = value;
            if (name == "--host-reply") {
                const size_t split = value.find('=');
                if (split == std::string::npos || split == 0) return Usage(name + " takes NAME=TEXT");
                o.hostReplies.emplace_back(value.substr(0, split), value.substr(split + 1));
            }
        } else if (name == "--help" || name == "--version" || a == "-h") {
            // Each is a command of its own: whatever else the line holds is a mistake, not something to
            // ignore.
            if (inlineValue) return Usage(name + " takes no value");
            if (argc != 2) return Usage(name + " takes no other argument");
            if (name == "--version")
                std::cout << "wmshost " << WMS_VERSION << "\n";
            else
                std::cout << kUsage;
            return 0;
        } else if (name == "--create" || name == "--gui" || name == "--no-services") {
            if (inlineValue) return Usage(name + " takes no value");
            if (name == "--create") o.create = true;
            if (name == "--gui") o.gui = true;
            if (name == "--no-services") o.services = false;
        } else if (a.rfind("--", 0) == 0) {
            return Usage("unknown option " + name + " (wmshost --help lists the options)");
        } else if (o.plugin.empty()) {
            o.plugin = a;
        } else if (o.operation.empty()) {
            o.operation = a;
        } else if (!o.haveArg) {
            o.arg = a;
            o.haveArg = true;
        } else {
            return Usage("too many arguments");
        }
    }
    return std::nullopt;
}

// The program folder: --dir made absolute, or wmshost's own.
TDone ResolveFolder(TOptions& o, const std::string& binFolder) {
    if (!o.dir.empty()) {
        // The program folder holds the ini files and the log: one that is not there is a mistyped name, not
        // a folder to make.
        const TPathState folder = StateOf(o.dir);
        if (!folder.problem.empty()) return Usage("cannot use --dir " + o.dir + ": " + folder.problem);
        if (!folder.exists) return Usage("no folder " + o.dir + " (--dir names the program folder)");
        if (!folder.folder) return Usage("--dir " + o.dir + " is not a folder");
    } else {
        o.dir = binFolder;
    }
    std::error_code cwdError;
    const std::filesystem::path absoluteDir = std::filesystem::absolute(o.dir, cwdError);
    if (cwdError) return Usage("cannot use --dir " + o.dir + ": " + cwdError.message());
    o.dir = absoluteDir.lexically_normal().string();
    if (!o.dir.empty() && o.dir.back() == '/') o.dir.pop_back();
    return std::nullopt;
}

int CreateDatabase(const TOptions& o) {
    if (o.dbFile.empty()) return Usage("--create needs --db FILE, the database to make");
    if (!o.plugin.empty()) return Usage("--create takes no plug-in");
    const TPathState file = StateOf(o.dbFile);
    if (!file.problem.empty()) return Usage("cannot use --db " + o.dbFile + ": " + file.problem);
    if (file.folder) return Usage("--db " + o.dbFile + " is a folder, not a database file");
    try {
        host::TSqliteDatabase db(o.dbFile);
        // A new database has no rows: one holding some is the client's, and stays as it is.
        if (const std::string held = Holdings(db.TablesWithRows()); !held.empty())
            return Usage("--create makes a database with no rows, but " + o.dbFile + " holds " + held);
        db.CreateSchema();
    } catch (const std::exception& e) {
        std::cerr << "wmshost: " << text::ToUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}

// The operation and its argument; a bill id is read into id.
TDone CheckOperation(const TOptions& o, std::int32_t& id) {
    if (o.plugin.empty() || o.operation.empty())
        return Usage("a plug-in and an operation are needed (wmshost --help lists the operations)");
    const std::string& operation = o.operation;
    const std::string& arg = o.arg;
    const bool needsId = kBoolOperations.count(operation) || kShowOperations.count(operation);
    const bool takesNone = operation == "GetInfoText" || operation == "ShowSettings";
    if (needsId && !o.haveArg) return Usage(operation + " needs a bill id");
    if (needsId && !ParseId(arg, id))
        return Usage(operation + " needs a bill id, a whole number, not '" + arg + "'");
    if (operation == "QueryTradeStatus" && !o.haveArg)
        return Usage(operation + " needs a comma list of bill ids");
    if (operation == "QueryTradeStatus" && !IsIdList(arg))
        return Usage(operation + " needs a comma list of bill ids (such as 12,13), not '" + arg + "'");
    if (!needsId && operation != "QueryTradeStatus" && !takesNone)
        return Usage("unknown operation " + operation + " (wmshost --help lists the operations)");
    if (takesNone && o.haveArg) return Usage(operation + " takes no argument, not '" + arg + "'");
    return std::nullopt;
}

// The plug-in file, the database and the display the run needs; the plug-in's file is set into pluginFile and
// the database's into o.dbFile.
TDone CheckFiles(TOptions& o, const std::string& binFolder, std::string& pluginFile) {
    const std::string pluginFolder = PluginFolder(binFolder);
    pluginFile = host::ResolvePlugin(o.plugin, pluginFolder);
    const TPathState pluginState = StateOf(pluginFile);
    if (!pluginState.problem.empty())
        return Usage("cannot use plug-in file " + pluginFile + ": " + pluginState.problem);
    if (!pluginState.exists) {
        if (o.plugin.find('/') != std::string::npos) return Usage("no plug-in file " + pluginFile);
        return Usage("no plug-in " + o.plugin + " in " + pluginFolder + " (there are " +
                     PluginsIn(pluginFolder) + ")");
    }
    // The client's database must be there: an empty file made in its place would only fail later, with a
    // missing table.
    if (o.dbFile.empty()) o.dbFile = o.dir + "/shop.db";
    const TPathState database = StateOf(o.dbFile);
    if (!database.problem.empty()) return Usage("cannot use --db " + o.dbFile + ": " + database.problem);
    if (!database.exists)
        return Usage("no database " + o.dbFile + " (wmshost --create --db " + o.dbFile + " makes one)");
    if (database.folder) return Usage("--db " + o.dbFile + " is a folder, not a database file");
    if (o.gui && !HasDisplay())
        return Usage(
            "--gui shows windows and needs a display, but neither DISPLAY nor WAYLAND_DISPLAY is set");
    return std::nullopt;
}

// Calls the operation on the plug-in object and prints what it returned and the host commands it left.
void CallOperation(IDodUvef& object, const TOptions& o, std::int32_t id, host::TSqliteDatabase& db,
                   forms::TApplication& app, const std::function<void(const std::string&)>& print) {
    const std::string& operation = o.operation;
    if (auto b = kBoolOperations.find(operation); b != kBoolOperations.end()) {
        bool result = (object.*(b->second))(id);
        print(std::string("result: ") + (result ? "true" : "false"));
    } else if (auto s = kShowOperations.find(operation); s != kShowOperations.end()) {
        (object.*(s->second))(id);
    } else if (operation == "QueryTradeStatus") {
        object.QueryTradeStatus(text::FromUtf8(o.arg));
    } else if (operation == "GetInfoText") {
        print("info: " + text::ToUtf8(object.GetInfoText()));
    } else {
        std::unique_ptr<forms::TForm> form(object.ShowSettings());
        if (form) app.ShowModal(*form);
    }
    for (const auto& command : db.HostCommands().Commands())
        print("host command: " + text::ToUtf8(command.Text));
}

int RunOperation(int& argc, char** argv, const TOptions& o, const std::string& pluginFile, std::int32_t id) {
    qInstallMessageHandler(QtMessage);
    if (!o.gui) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    startingQt = true;
    QApplication qt(argc, argv);
    startingQt = false;

    auto print = [](const std::string& line) { std::cout << line << "\n" << std::flush; };
    const std::string exeName = o.dir + "/wmshost";
    forms::TGuiApplication guiApp(exeName);
    forms::TConsoleApplication consoleApp(exeName, print);
    forms::TApplication* app = o.gui ? static_cast<forms::TApplication*>(&guiApp) : &consoleApp;
    forms::SetApplication(app);

    // Declared outside the try: an error the plug-in raised has its type, its text and its destructor in the
    // library, so the library stays loaded until the handlers below are done with it.
    std::optional<host::TPluginLibrary> library;
    try {
        host::TSqliteDatabase db(o.dbFile, host::TSqliteDatabase::EOpen::Existing);
        for (const auto& [name, reply] : o.hostReplies)
            db.HostCommands().SetReply(name, text::FromUtf8(reply));
        library.emplace(pluginFile);
        IDodUvef* object = library->QueryInterFace();
        if (!object) throw std::runtime_error("the plug-in gave no plug-in object");
        HostSession session;
        session.SessionText = "wmshost";
        // Exported lists go into the program folder.
        host::TServicesObject servicesObject(o.dir);
        object->Init(app, &db, 0, &session, o.services ? &servicesObject : nullptr);
        CallOperation(*object, o, id, db, *app, print);
        if (db.OpenHandles() != 0)
            std::cerr << "wmshost: " << db.OpenHandles() << " result set(s) left open by the plug-in\n";
    } catch (const std::exception& e) {
        std::cerr << "wmshost: " << text::ToUtf8(e.what()) << "\n";
        return 1;
    } catch (...) {
        std::cerr << "wmshost: the plug-in raised an error that is not a std::exception\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    TOptions options;
    if (const TDone done = ParseArguments(argc, argv, options)) return *done;
    const std::string binFolder = SelfFolder();
    if (const TDone bad = ResolveFolder(options, binFolder)) return *bad;
    if (options.create) return CreateDatabase(options);
    std::int32_t id = 0;
    if (const TDone bad = CheckOperation(options, id)) return *bad;
    std::string pluginFile;
    if (const TDone bad = CheckFiles(options, binFolder, pluginFile)) return *bad;
    return RunOperation(argc, argv, options, pluginFile, id);
}
