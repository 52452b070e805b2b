/*
 * Checks how a command for the host is built and sent: the escaping of one argument first, then
 * the whole command with a session bound. Commands end in a recorder inside the database, so the
 * tests compare what was sent as well as what came back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hostcommand.h"
#include "core/hostlink.h"
#include "platform/text/text.h"
#include "tests/core/core_fixture.h"

namespace {

class HostCommandClient : public CoreFixture {};

TEST(HostCommand, EscapesCommaAndParentheses) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"a(b,c)d", "a[_ZKH_]b[_DH_]c[_YKH_]d"},
        {",,", "[_DH_][_DH_]"},
        {"plain 文本", "plain 文本"},
        {"[_DH_]", "[_DH_]"},  // an escape already there is not protected
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(core::EscapeFunArg(c.text), c.expected) << text::ToUtf8(c.text);
}

TEST_F(HostCommandClient, HostCommandEscapesOnlyTheSessionText) {
    HostSession session;
    session.SessionText = "店(1),管理员";
    // The link holds the address of this local, so the session must live as long as the commands
    // sent below.
    core::HostLink()->Session = &session;
    EXPECT_EQ(core::HostCommandText("WMSStockOutCancel", "1024"),
              "Fun(WMSStockOutCancel,1024,店[_ZKH_]1[_YKH_][_DH_]管理员)");

    db.HostCommands().SetReply("WMSTradeOutCancel", "单据已审核");
    EXPECT_EQ(core::CallHostCommand("WMSTradeOutCancel", "7"), "单据已审核");
    EXPECT_EQ(core::CallHostCommand("WMSStockInCancel", "8"), "1");
    const auto& commands = db.HostCommands().Commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].Text, "Fun(WMSTradeOutCancel,7,店[_ZKH_]1[_YKH_][_DH_]管理员)");
    EXPECT_EQ(commands[1].Name, "WMSStockInCancel");
    // The escaped session text has no bare comma or parenthesis left, so it stays one argument
    // when the command is split.
    EXPECT_EQ(commands[1].Args, (std::vector<std::string>{"8", "店[_ZKH_]1[_YKH_][_DH_]管理员"}));
}

}  // namespace
