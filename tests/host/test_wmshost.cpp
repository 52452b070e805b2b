#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "tests/support/plugin_host.h"

namespace {

support::TCommandResult Wmshost(const std::string& args) {
    return support::RunCommand(support::BinPath("wmshost") + " " + args + " 2>&1");
}

TEST(Wmshost, CreatesTheSchemaAndRunsAnOperation) {
    support::TempDir dir;
    const std::string db = dir.Path() + "/shop.db";
    ASSERT_EQ(Wmshost("--create --db " + db).status, 0);
    support::TCommandResult run =
        Wmshost("--db " + db + " --dir " + dir.Path() + " WmsLinkSF SubmitTrade 999");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("result: false\n"), std::string::npos) << run.out;
}

TEST(Wmshost, UsageErrorsExitWithTwo) {
    EXPECT_EQ(Wmshost("").status, 2);
    EXPECT_EQ(Wmshost("WmsLinkSF Bogus 1").status, 2);
    EXPECT_EQ(Wmshost("WmsLinkSF SubmitTrade x").status, 2);
}

TEST(Wmshost, ARaisedErrorExitsWithOne) {
    support::TempDir dir;
    // A database without the client's tables: the plug-in's read raises.
    support::TCommandResult run =
        Wmshost("--db " + dir.Path() + "/empty.db --dir " + dir.Path() + " WmsLinkSF SubmitTrade 1");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("no such table"), std::string::npos) << run.out;
}

}  // namespace
