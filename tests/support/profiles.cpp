/*
 * Holds the profiles that the fixtures register, keyed by plug-in name, and compares them with the
 * build's kBuiltProviders. A mismatch in either direction becomes a test failure or an exception,
 * so a provider cannot drop out of a suite unnoticed. TFakes starts one fake service for each
 * usable profile, and Prepare points a client at one of them.
 */
#include "tests/support/profiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace support {

namespace {

std::map<std::string, TProfile>& Registered() {
    // Made on the first call, so a fixture may register from a static initialiser in whatever
    // order the source files are initialised.
    static std::map<std::string, TProfile> profiles;
    return profiles;
}

}  // namespace

std::vector<std::string> BuiltPlugins() {
    std::vector<std::string> plugins;
    for (const TBuiltProvider& p : kBuiltProviders) plugins.emplace_back(p.plugin);
    return plugins;
}

std::string BuiltPluginList() {
    std::vector<std::string> plugins = BuiltPlugins();
    std::sort(plugins.begin(), plugins.end());
    std::string list;
    for (const std::string& plugin : plugins) list += (list.empty() ? "" : ", ") + plugin;
    return list;
}

bool RegisterProfile(TProfile profile) {
    // Copied before the profile is moved away, since both the key and the message need it.
    const std::string plugin = profile.plugin;
    // The build's name replaces whatever the fixture set. A plug-in the build does not list is
    // stored all the same, and Profiles() reports it.
    for (const TBuiltProvider& p : kBuiltProviders)
        if (plugin == p.plugin) profile.name = p.name;
    if (!Registered().emplace(plugin, std::move(profile)).second)
        throw std::logic_error("two profiles of " + plugin);
    return true;
}

std::vector<const TProfile*> Profiles() {
    std::vector<const TProfile*> out;
    for (const std::string& plugin : BuiltPlugins()) {
        const auto found = Registered().find(plugin);
        if (found == Registered().end()) {
            ADD_FAILURE() << plugin << " is built but its test fixture registered no profile in this suite";
            continue;
        }
        // A map does not move its elements, so these pointers survive later registrations.
        out.push_back(&found->second);
    }
    // The opposite check: a registered profile without a built provider. Both kinds of failure are
    // non-fatal, so the caller still gets the usable profiles.
    for (const auto& [plugin, profile] : Registered()) {
        const std::vector<std::string> built = BuiltPlugins();
        if (std::find(built.begin(), built.end(), plugin) == built.end())
            ADD_FAILURE() << "a profile of " << plugin << ", which the build does not register";
    }
    return out;
}

const TProfile& Profile(const std::string& plugin) {
    const std::vector<std::string> built = BuiltPlugins();
    const auto found = Registered().find(plugin);
    // Throws where Profiles() only records a failure, as there is no profile to return a reference
    // to.
    if (std::find(built.begin(), built.end(), plugin) == built.end() || found == Registered().end())
        throw std::logic_error("no profile of " + plugin + " among the built providers");
    return found->second;
}

void ExpectEveryProvider(const std::vector<std::string>& rowPlugins, const std::string& table) {
    // The set folds repeated rows. With A and B built and rows for A, A and C, one failure names B
    // and another C.
    const std::set<std::string> rows(rowPlugins.begin(), rowPlugins.end());
    const std::vector<std::string> built = BuiltPlugins();
    for (const std::string& plugin : built)
        EXPECT_TRUE(rows.count(plugin)) << table << " has no row for " << plugin;
    for (const std::string& plugin : rows)
        EXPECT_NE(std::find(built.begin(), built.end(), plugin), built.end())
            << table << " has a row for " << plugin << ", which the build does not register";
}

TFakes::TFakes() {
    // A provider without a profile gets no fake here, so Of() throws for it later.
    for (const TProfile* p : Profiles()) fakes_.emplace_back(p->plugin, p->fake());
}

TFake& TFakes::Of(const std::string& plugin) {
    for (auto& [name, fake] : fakes_)
        if (name == plugin) return *fake;
    throw std::logic_error("no fake service of " + plugin);
}

void TFakes::Prepare(PluginHost& h, const std::string& plugin) {
    const TProfile& p = Profile(plugin);
    // The address comes from the running fake, so the settings are written per run; seedStockIn is
    // not called here.
    p.serve(h, Of(plugin).Url());
    p.seed(h);
}

std::size_t TFakes::Count() const {
    std::size_t n = 0;
    for (const auto& entry : fakes_) n += entry.second->Count();
    return n;
}

}  // namespace support
