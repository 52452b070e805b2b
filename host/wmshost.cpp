// wmshost: a stand-in for the shop client. It loads a plug-in, hands it a real database and runs one of its
// operations, printing every message box and dialog as UTF-8 text (or showing real windows with --gui).

#include <unistd.h>

#include <QApplication>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
#include "platform/text/text.h"

namespace {

const char* const kUsage =
    "usage: wmshost --create --db FILE\n"
    "       wmshost [--db FILE] [--dir DIR] [--gui] [--no-services] [--host-reply NAME=TEXT]... PLUGIN "
    "OPERATION\n"
    "       [ARG]\n"
    "PLUGIN is a path or a name such as WmsLinkSF looked up beside wmshost; OPERATION is one of\n"
    "GetInfoText ShowSettings SubmitStockIn CancelStockIn QueryStockInStatus CheckStockInAudit SubmitTrade\n"
    "CancelTrade QueryTradeStatus DeliverTrade TrackTradeStatus SubmitStockOut QueryStockOutStatus\n"
    "CheckStockOutAudit CancelStockOut. ARG is the bill id (a comma list for QueryTradeStatus).\n"
    "--host-reply makes the client answer its host command NAME (WMSStockOutCancel, ...) with TEXT instead\n"
    "of \"1\" (success); any other answer is the message the plug-in shows.\n"
    "--no-services: Init gets no services object, so there is no support library to export lists with.\n";

int Usage(const std::string& why) {
    if (!why.empty()) std::cerr << "wmshost: " << why << "\n";
    std::cerr << kUsage;
    return 2;
}

std::string SelfFolder() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string exe = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("./wmshost");
    return std::filesystem::path(exe).parent_path().string();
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

bool ParseId(const std::string& s, std::int32_t& id) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
    id = static_cast<std::int32_t>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dbFile, dir, plugin, operation, arg;
    std::vector<std::pair<std::string, std::string>> hostReplies;
    bool create = false, gui = false, haveArg = false, services = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--create") {
            create = true;
        } else if (a == "--gui") {
            gui = true;
        } else if (a == "--no-services") {
            services = false;
        } else if (a == "--db" || a == "--dir") {
            if (i + 1 >= argc) return Usage(a + " needs a value");
            (a == "--db" ? dbFile : dir) = argv[++i];
        } else if (a == "--host-reply") {
            if (i + 1 >= argc) return Usage(a + " needs a value");
            const std::string reply = argv[++i];
            const size_t eq = reply.find('=');
            if (eq == std::string::npos || eq == 0) return Usage(a + " takes NAME=TEXT");
            hostReplies.emplace_back(reply.substr(0, eq), reply.substr(eq + 1));
        } else if (a == "--help" || a == "-h") {
            return Usage("");
        } else if (a.rfind("--", 0) == 0) {
            return Usage("unknown option " + a);
        } else if (plugin.empty()) {
            plugin = a;
        } else if (operation.empty()) {
            operation = a;
        } else if (!haveArg) {
            arg = a;
            haveArg = true;
        } else {
            return Usage("too many arguments");
        }
    }

    const std::string binFolder = SelfFolder();
    if (dir.empty()) dir = binFolder;
    dir = std::filesystem::absolute(dir).lexically_normal().string();
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    if (dbFile.empty()) dbFile = dir + "/shop.db";

    if (create) {
        if (!plugin.empty()) return Usage("--create takes no plug-in");
        try {
            host::TSqliteDatabase db(dbFile);
            db.CreateSchema();
        } catch (const std::exception& e) {
            std::cerr << "wmshost: " << text::ToUtf8(e.what()) << "\n";
            return 1;
        }
        return 0;
    }
    if (plugin.empty() || operation.empty()) return Usage("a plug-in and an operation are needed");

    const bool needsId = kBoolOperations.count(operation) || kShowOperations.count(operation);
    std::int32_t id = 0;
    if (needsId && !ParseId(arg, id)) return Usage(operation + " needs a bill id");
    if (!needsId && operation != "QueryTradeStatus" && operation != "GetInfoText" &&
        operation != "ShowSettings")
        return Usage("unknown operation " + operation);

    if (!gui) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);

    auto print = [](const std::string& line) { std::cout << line << "\n" << std::flush; };
    const std::string exeName = dir + "/wmshost";
    forms::TGuiApplication guiApp(exeName);
    forms::TConsoleApplication consoleApp(exeName, print);
    forms::TApplication* app = gui ? static_cast<forms::TApplication*>(&guiApp) : &consoleApp;
    forms::SetApplication(app);

    // Declared outside the try: an error the plug-in raised has its type, its text and its destructor in the
    // library, so the library stays loaded until the handlers below are done with it.
    std::optional<host::TPluginLibrary> library;
    try {
        host::TSqliteDatabase db(dbFile);
        for (const auto& [name, reply] : hostReplies) db.HostCommands().SetReply(name, text::FromUtf8(reply));
        library.emplace(host::ResolvePlugin(plugin, binFolder));
        IDodUvef* object = library->QueryInterFace();
        if (!object) throw std::runtime_error("the plug-in gave no plug-in object");
        HostSession session;
        session.SessionText = "wmshost";
        // Exported lists go into the program folder.
        host::TServicesObject servicesObject(dir);
        object->Init(app, &db, 0, &session, services ? &servicesObject : nullptr);

        if (auto b = kBoolOperations.find(operation); b != kBoolOperations.end()) {
            bool result = (object->*(b->second))(id);
            print(std::string("result: ") + (result ? "true" : "false"));
        } else if (auto s = kShowOperations.find(operation); s != kShowOperations.end()) {
            (object->*(s->second))(id);
        } else if (operation == "QueryTradeStatus") {
            object->QueryTradeStatus(text::FromUtf8(arg));
        } else if (operation == "GetInfoText") {
            print("info: " + text::ToUtf8(object->GetInfoText()));
        } else {
            std::unique_ptr<forms::TForm> form(object->ShowSettings());
            if (form) app->ShowModal(*form);
        }
        for (const auto& command : db.HostCommands().Commands())
            print("host command: " + text::ToUtf8(command.Text));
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
