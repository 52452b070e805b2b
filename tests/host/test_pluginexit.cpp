// A client may end with a plug-in still loaded: the library's destructor then runs after the process's exit
// handlers, when the statics of every library are already gone. Each case runs in a process of its own that
// exits; a use of a freed static shows as a crash, or as a finding of the sanitizers in their build.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/plugin_host.h"
#include "tests/support/profiles.h"

namespace {

// Never freed: the library stays loaded until the process ends.
support::PluginHost* leftLoaded = nullptr;

[[noreturn]] void UseAndExit(const std::string& plugin, bool unloadFirst) {
    leftLoaded = new support::PluginHost(plugin);
    leftLoaded->Init();
    leftLoaded->Plugin().SubmitTrade(999);
    if (unloadFirst) leftLoaded->Unload();
    std::exit(0);
}

TEST(PluginExit, TheClientExitsWithThePluginLoadedOrUnloadedFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const std::string& plugin : support::BuiltPlugins()) {
        SCOPED_TRACE(plugin);
        EXPECT_EXIT(UseAndExit(plugin, true), ::testing::ExitedWithCode(0), "") << "unloaded, then exit";
        EXPECT_EXIT(UseAndExit(plugin, false), ::testing::ExitedWithCode(0), "") << "exit while loaded";
    }
}

}  // namespace
