#include <gtest/gtest.h>

#include <string>

#include "core/orderfields.h"
#include "platform/text/text.h"

namespace {

TEST(OrderFields, TakesTheFirstItemOfElevenDigitsOrTwelveWithALeadingZero) {
    struct Case {
        std::string text;
        char delimiter;
        std::string expected;
    } cases[] = {
        {"张三 13812345678", ' ', "13812345678"},
        {"0592-5551234 13812345678", ' ', "13812345678"},  // 12 characters with a hyphen are skipped
        {"059212345678", ' ', "059212345678"},             // 12 digits starting with 0, returned whole
        {"138123456789", ' ', ""},                         // 12 digits not starting with 0
        {"1381234567", ' ', ""},                           // 10 digits
        {"1381234567a", ' ', ""},
        {"a  13812345678", ' ', "13812345678"},  // two blanks give an empty item between them
        {"13812345678,13912345678", ' ', ""},
        {"13812345678,13912345678", ',', "13812345678"},
        {"13812345678 ,13912345678", ',', "13912345678"},  // the blank stays part of the first item
        {" 13812345678", ',', ""},
        {"13812345678 ", ' ', "13812345678"},
        {"   ", ' ', ""},
        {"", ',', ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::PickMobileNumber(c.text, c.delimiter), c.expected)
            << "'" << text::ToUtf8(c.text) << "' split at '" << c.delimiter << "'";
    }
}

}  // namespace
