// The plug-in's ini file, which holds its debug switch, in a state no editor leaves it: a folder of that
// name. Every plug-in reads the switch as off and goes on, in an operation and in its settings window alike.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/built_fixtures.h"
#include "tests/support/profiles.h"

namespace {

TEST(DebugIni, AFolderForTheIniFileIsTheSwitchOffInEveryProvider) {
    support::TFakes fakes;
    for (const support::TProfile* p : support::Profiles()) {
        SCOPED_TRACE(p->plugin);
        support::PluginHost h(p->plugin);
        fakes.Prepare(h, p->plugin);
        std::filesystem::create_directory(h.Dir() + "/" + p->plugin + ".ini");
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

}  // namespace
