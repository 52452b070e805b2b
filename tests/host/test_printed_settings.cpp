// The settings windows as wmshost prints them: a control is named by what the window shows beside it, never
// by the program's name for it.

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/plugin_host.h"
#include "tests/support/profiles.h"

namespace {

// The object names of every control of the plug-in's settings window.
std::set<std::string> ObjectNames(const std::string& plugin) {
    support::PluginHost h(plugin);
    h.Init();
    std::unique_ptr<forms::TForm> window(h->ShowSettings());
    std::set<std::string> names;
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (!w->objectName().isEmpty()) names.insert(w->objectName().toStdString());
    return names;
}

TEST(PrintedSettings, NoLineNamesAControlByItsObjectName) {
    support::TempDir dir;
    const std::string db = dir.Path() + "/shop.db";
    const std::string wmshost = support::BinPath("wmshost");
    ASSERT_EQ(support::RunCommand(wmshost + " --create --db " + db).status, 0);
    for (const std::string& plugin : support::BuiltPlugins()) {
        SCOPED_TRACE(plugin);
        const std::set<std::string> names = ObjectNames(plugin);
        ASSERT_TRUE(names.count("pgcMain")) << "the names are the window's";
        const support::TCommandResult run = support::RunCommand(wmshost + " --db " + db + " --dir " +
                                                                dir.Path() + " " + plugin + " ShowSettings");
        ASSERT_EQ(run.status, 0) << run.out;
        std::istringstream lines(run.out);
        int controls = 0;
        for (std::string line; std::getline(lines, line);) {
            // "  name [value]": an edit or a combo box after its name.
            const size_t value = line.find(" [");
            const size_t start = line.find_first_not_of(' ');
            if (value == std::string::npos || start >= value) continue;
            ++controls;
            const std::string name = line.substr(start, value - start);
            EXPECT_EQ(names.count(name), 0u) << line;
        }
        EXPECT_GT(controls, 0) << run.out;
    }
}

}  // namespace
