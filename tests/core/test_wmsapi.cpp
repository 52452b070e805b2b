#include <gtest/gtest.h>

#include <string>

#include "core/prompt.h"

namespace {

TEST(Screenful, CutsALongerMessageBetweenCharacters) {
    const std::string fits(core::kScreenfulBytes, 'a');
    EXPECT_EQ(core::Screenful(fits), fits);
    EXPECT_EQ(core::Screenful(fits + "b"), fits + "...");
    // A four-byte character (GB18030 for U+20000) across the bound stays whole, or goes whole.
    const std::string wide = "\x95\x32\x82\x36";
    const std::string before(core::kScreenfulBytes - 2, 'a');
    EXPECT_EQ(core::Screenful(before + wide), before + "...");
    EXPECT_EQ(core::Screenful(before.substr(2) + wide + "b"), before.substr(2) + wide + "...");
}

}  // namespace
