#include <gtest/gtest.h>

#include <string>

#include "core/exchange.h"
#include "platform/text/text.h"

namespace {

TEST(Exchange, TakesTheRunBetweenTheFirstOpenAndTheFirstCloseTag) {
    struct Case {
        std::string text, open, close, expected;
    } cases[] = {
        {"<flag>FAILURE</flag>", "<flag>", "</flag>", "FAILURE"},
        {"<r><flag>A</flag><flag>B</flag></r>", "<flag>", "</flag>", "A"},
        {"<flag></flag>", "<flag>", "</flag>", ""},
        {"<flag>no end", "<flag>", "</flag>", ""},
        {"</flag><flag>x", "<flag>", "</flag>", ""},  // the close tag comes first
        {"<flag/>", "<flag>", "</flag>", ""},
        // Without the open tag the run starts where that tag would have ended at the very beginning.
        {"0123456789</flag>", "<flag>", "</flag>", "56789"},
        {"<e>错误</e>", "<e>", "</e>", "错误"},
        // 乼 is 0x81 0x74: its trail byte does not start the tag "t>".
        {"乼>abct>", "t>", "t>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text::ToUtf8(c.text));
        EXPECT_EQ(core::TextBetween(c.text, c.open, c.close, core::TMissingOpenTag::FromStart), c.expected);
    }
}

TEST(Exchange, RewritesAReplyAsSystemText) {
    core::TReply read;
    core::ReadReplyOrThrow(
        text::ToUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r>\r\n <a>库存</a>\r\n</r>"), read);
    EXPECT_EQ(read.Text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><a>库存</a></r>");
    EXPECT_ANY_THROW(core::ReadReplyOrThrow("not xml", read));
    EXPECT_ANY_THROW(core::ReadReplyOrThrow("", read));
}

// The failure marker is the service's text like any other: a reply holding it must load.
TEST(Exchange, ReadsTheFailureMarkerAsTheServicesBytes) {
    core::TReply reply;
    EXPECT_FALSE(core::ReadReply("<QXError>busy", reply));
    EXPECT_ANY_THROW(core::ReadReplyOrThrow("<QXError>busy", reply));
    EXPECT_ANY_THROW(core::ReadReplyOrThrow("<QXError>获取接口发生异常！", reply));
    ASSERT_TRUE(core::ReadReply("<r><QXError>busy</QXError></r>", reply));
    EXPECT_EQ(reply.Text, "<r><QXError>busy</QXError></r>");
    EXPECT_EQ(std::string(reply.Document.child("r").child_value("QXError")), "busy");
}

}  // namespace
