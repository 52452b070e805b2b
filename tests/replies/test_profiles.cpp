// The profiles the cross-provider suites iterate: every provider the build registers has one, and a
// per-provider table without a provider's rows fails rather than passing without it.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "tests/support/built_fixtures.h"
#include "tests/support/profiles.h"

namespace {

TEST(Profiles, EveryBuiltProviderRegisteredOneThatServesAndSeeds) {
    const std::vector<const support::TProfile*> profiles = support::Profiles();
    ASSERT_EQ(profiles.size(), std::size(support::kBuiltProviders));
    support::TFakes fakes;
    for (const support::TProfile* p : profiles) {
        SCOPED_TRACE(p->plugin);
        EXPECT_FALSE(p->name.empty());
        support::PluginHost h(p->plugin);
        fakes.Prepare(h, p->plugin);
        EXPECT_EQ(h.Scalar("select count(*) from G_Trade_TradeList where TradeID=1"), "1");
        h.Init();
        EXPECT_EQ(fakes.Of(p->plugin).Count(), 0u);
        EXPECT_TRUE(h->SubmitTrade(1)) << testing::PrintToString(h.BoxTexts());
        EXPECT_EQ(fakes.Of(p->plugin).Count(), 1u) << "order 1 went to the provider's own fake service";
    }
    EXPECT_EQ(fakes.Count(), profiles.size());
}

// A table with every built provider's rows but the first, and one with every provider's and another's.
void CheckLacking() {
    const std::vector<std::string> built = support::BuiltPlugins();
    support::ExpectEveryProvider(std::vector<std::string>(built.begin() + 1, built.end()), "a table");
}
void CheckOther() {
    std::vector<std::string> rows = support::BuiltPlugins();
    rows.push_back("WmsLinkXX");
    support::ExpectEveryProvider(rows, "a table");
}

TEST(Profiles, ATableWithoutAProvidersRowsOrWithAnotherFails) {
    const std::vector<std::string> built = support::BuiltPlugins();
    ASSERT_FALSE(built.empty());
    support::ExpectEveryProvider(built, "every provider");
    std::vector<std::string> twice = built;
    twice.insert(twice.end(), built.rbegin(), built.rend());
    support::ExpectEveryProvider(twice, "every provider twice, in any order");

    EXPECT_NONFATAL_FAILURE(CheckLacking(), "a table has no row for " + built[0]);
    EXPECT_NONFATAL_FAILURE(CheckOther(),
                            "a table has a row for WmsLinkXX, which the build does not register");
}

}  // namespace
