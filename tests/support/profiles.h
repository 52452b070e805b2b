#pragma once
// The providers as the suites that go through all of them meet each: the list the build registers
// (wms_provider, generated into built_providers.h) and one profile per provider, registered by its own test
// fixture (tests/<folder>/<folder>_fixture.h). A suite iterates the profiles, never a list of its own, and a
// per-provider table asserts that every provider has its rows: a provider the build gains fails these suites
// until its fixture registers it and each table covers it.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/built_providers.h"
#include "tests/support/fake_http.h"
#include "tests/support/plugin_host.h"

namespace support {

// The plug-in names of the providers the build registers, in its order ("WmsLinkSF" and the like).
std::vector<std::string> BuiltPlugins();
// The same sorted and joined by ", ", as wmshost lists the plug-ins of a folder.
std::string BuiltPluginList();

// A provider's fake service, whatever the provider's requests look like.
class TFake {
public:
    virtual ~TFake() = default;
    virtual std::string Url() const = 0;
    virtual fake::HttpService& Http() = 0;
    virtual void Push(fake::Answer answer) = 0;
    virtual std::size_t Count() const = 0;
};

template <class TService>
class TFakeOf : public TFake {
public:
    template <class... TArgs>
    explicit TFakeOf(TArgs&&... args) : service_(std::forward<TArgs>(args)...) {}
    std::string Url() const override { return service_.Url(); }
    fake::HttpService& Http() override { return service_.Http(); }
    void Push(fake::Answer answer) override { service_.Push(std::move(answer)); }
    std::size_t Count() const override { return service_.Count(); }

private:
    TService service_;
};

struct TProfile {
    std::string plugin;                            // "WmsLinkSF"
    std::string urlKey;                            // the setting that holds the service's address
    std::function<std::unique_ptr<TFake>()> fake;  // the provider's fake service, serving
    std::function<void(PluginHost&, const std::string& url)> serve;  // the settings, the service at url
    std::function<void(PluginHost&)> seed;  // order 1 and all it needs, ready to submit
    // What stock-in bill 1 needs beyond the seed to be ready to submit; none: the seed holds it.
    std::function<void(PluginHost&)> seedStockIn = nullptr;
    std::string name = {};  // "SF", as a trace names it: the build's
};

// Called once by each provider's fixture; the returned value is for an inline variable to hold.
bool RegisterProfile(TProfile profile);

// The profiles of every built provider, in the build's order. A built provider whose fixture registered no
// profile (its header not included, or never written) fails the calling test and is left out.
std::vector<const TProfile*> Profiles();
// The profile of one built provider; raises when it has none.
const TProfile& Profile(const std::string& plugin);

// A per-provider table (named for the failure) whose rows are for these plug-ins, repeated or in any order:
// each built provider must have at least one row, and no row may name a provider the build does not have.
void ExpectEveryProvider(const std::vector<std::string>& rowPlugins, const std::string& table);

// The same for a table of rows with a plug-in member.
template <class TRows, class TPluginOf>
void ExpectEveryProvider(const TRows& rows, TPluginOf pluginOf, const std::string& table) {
    std::vector<std::string> plugins;
    for (const auto& row : rows) plugins.emplace_back(pluginOf(row));
    ExpectEveryProvider(plugins, table);
}

// Each provider's fake service, started from its profile, with the settings and seed to reach it.
class TFakes {
public:
    TFakes();
    TFake& Of(const std::string& plugin);
    // Points the client at its provider's fake service and seeds order 1.
    void Prepare(PluginHost& h, const std::string& plugin);
    // The requests all the fakes got.
    std::size_t Count() const;

private:
    std::vector<std::pair<std::string, std::unique_ptr<TFake>>> fakes_;
};

}  // namespace support
