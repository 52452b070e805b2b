// The plug-in's ini file, which holds its debug switch, in a state no editor leaves it: a folder, a pipe or a
// link to an endless device of that name. Every plug-in reads the switch as off at once and goes on, in an
// operation and in its settings window alike.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/built_fixtures.h"
#include "tests/support/profiles.h"

namespace {

TEST(DebugIni, AnIniNameThatIsNoFileIsTheSwitchOffInEveryProvider) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
    } names[] = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"a link to /dev/zero",
         [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
    };
    support::TFakes fakes;
    for (const auto& name : names) {
        for (const support::TProfile* p : support::Profiles()) {
            SCOPED_TRACE(std::string(name.what) + ", " + p->plugin);
            support::PluginHost h(p->plugin);
            fakes.Prepare(h, p->plugin);
            name.make(h.Dir() + "/" + p->plugin + ".ini");
            h.Init();
            bool submitted = false;
            EXPECT_NO_THROW(submitted = h->SubmitTrade(1));
            EXPECT_TRUE(submitted);
            EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{});

            std::unique_ptr<forms::TForm> window;
            EXPECT_NO_THROW(window.reset(h->ShowSettings()));
            ASSERT_TRUE(window);
            const auto* debug = window->findChild<QCheckBox*>("chkIsDebug");
            ASSERT_TRUE(debug);
            EXPECT_FALSE(debug->isChecked());
        }
    }
}

}  // namespace
