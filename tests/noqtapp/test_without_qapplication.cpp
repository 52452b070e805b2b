// A client that made no QApplication, or that hands Init no application object: the plug-ins raise a clear
// error where Qt would end the whole process.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/plugin_host.h"
#include "tests/support/profiles.h"

namespace {

// The message of what the call raises, "" when it raises nothing.
template <class Call>
std::string ErrorOf(Call call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

class WithoutQApplication : public ::testing::TestWithParam<const char*> {};

// The parameters are made before main, so from the build's list rather than the fixtures' profiles.
std::vector<const char*> BuiltPlugins() {
    std::vector<const char*> plugins;
    for (const support::TBuiltProvider& p : support::kBuiltProviders) plugins.push_back(p.plugin);
    return plugins;
}

TEST_P(WithoutQApplication, InitWithoutAnApplicationObjectRaisesAndBindsNothing) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    support::PluginHost h(GetParam());
    h.Exec("insert into G_Trade_TradeList(TradeID, TradeNO, bWmsPost) values(1, 'T1', 1)");

    EXPECT_EQ(ErrorOf([&] { h->Init(nullptr, &h.Db(), 0, &h.Session(), nullptr); }),
              "WMS 接口插件初始化失败：客户端须在 Init 中给出它的应用程序对象。");
    EXPECT_TRUE(h.Db().Statements().empty()) << "no settings were read";
    EXPECT_NE(ErrorOf([&] { h->SubmitTrade(1); }), "") << "the plug-in is still not initialised";

    // With its application object the client's boxes need no QApplication; windows do.
    h.Init();
    EXPECT_FALSE(h->SubmitTrade(1));
    EXPECT_EQ(h.App().boxes.size(), 1u);
    EXPECT_EQ(ErrorOf([&] { delete h->ShowSettings(); }),
              "WMS 接口插件无法显示窗口：客户端程序没有创建 QApplication 对象。");
}

INSTANTIATE_TEST_SUITE_P(Plugins, WithoutQApplication, ::testing::ValuesIn(BuiltPlugins()),
                         [](const ::testing::TestParamInfo<const char*>& plugin) {
                             return std::string(plugin.param);
                         });

}  // namespace

// Unlike the other suites, no QApplication.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
