// A service that echoes its request in an accepted reply (debugging and echo endpoints do), through every
// plug-in: the address's credentials the request carried and the secrets of the settings stand in the
// reply, and no log line shows them in any form, whatever the debug switch says.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/text.h"
#include "tests/support/built_fixtures.h"
#include "tests/support/fake_ems.h"
#include "tests/support/fake_ht.h"
#include "tests/support/fake_sf.h"
#include "tests/support/fake_ttx.h"
#include "tests/support/profiles.h"

namespace {

// Every log file below the program folder, joined; "" for none.
std::string AllLogs(const support::PluginHost& h) {
    std::string log;
    if (!std::filesystem::exists(h.Dir() + "/WMSLog")) return log;
    for (const auto& file : std::filesystem::recursive_directory_iterator(h.Dir() + "/WMSLog"))
        if (file.is_regular_file()) log += support::ReadFile(file.path().string());
    return log;
}

TEST(LogSecrets, NoSecretOfTheSettingsOrTheAddressReachesTheLogFromAReplyThatEchoesThem) {
    const struct {
        const char* plugin;
        std::string acceptance;  // UTF-8
        const char* secretKey;   // the secret setting, "" for none
        bool logsReplies;        // the reply as received, whatever the debug switch says
    } providers[] = {
        {"WmsLinkSF", fake::SfSuccess().body, "WMSSFPASSWORD", true},
        {"WmsLinkHT", fake::HtReply(fake::HtAnswer::Success), "WMSHTPartnerKey", false},
        {"WmsLinkEMS", fake::EmsReply(fake::EmsAnswer::Success), "WMSEMSkeyValue", false},
        {"WmsLinkTTX", fake::TtxSuccess(), "", true},
    };
    support::ExpectEveryProvider(
        providers, [](const auto& p) { return p.plugin; }, "the providers' acceptances");
    // The secrets twice: plain, and holding characters that an XML text escapes (the service's reply holds
    // them escaped, as a request document does). The address's password is the user part's decoded; the
    // request carries user:password as its Basic credentials. The forms are what no line may show.
    const struct {
        std::string secret, encodedSecret;  // a system text, and percent-encoded
        std::string userPart, password;
        std::vector<std::string> forms;
    } secretSets[] = {
        {"密钥Qz9",
         "%C3%DC%D4%BFQz9",
         "shop:P%40ss%20w",
         "P@ss w",
         {"Qz9", "P@ss w", "P%40ss", "shop:P", "c2hvcDpQQHNzIHc="}},
        {"Pw&9xK密",
         "Pw%269xK%C3%DC",
         "shop:Zq%3C%26%27v%22",
         "Zq<&'v\"",
         {"9xK", "Zq", "shop:Z", "c2hvcDpacTwmJ3Yi"}},
    };
    support::TFakes fakes;
    for (const auto& set : secretSets) {
        for (const auto& p : providers) {
            const support::TProfile& profile = support::Profile(p.plugin);
            support::TFake& service = fakes.Of(p.plugin);
            const std::string address =
                "http://" + set.userPart + "@" + service.Url().substr(std::string("http://").size());
            // The request as it came, and the address and secrets as a service that reflects them writes
            // them.
            service.Http().SetHandler([&](const fake::Request& request) {
                std::string echo = "echoed " + request.method + " " + address + "\n";
                for (const auto& [name, value] : request.headers) echo += name + ": " + value + "\n";
                echo += request.body + "\n" + set.password;
                if (*p.secretKey) echo += " " + text::ToUtf8(set.secret) + " " + set.encodedSecret;
                std::string reply = p.acceptance;
                return fake::Answer(
                    200, reply.insert(reply.rfind("</"), "<echo>" + fake::XmlText(echo) + "</echo>"));
            });
            for (const bool debug : {false, true}) {
                SCOPED_TRACE(profile.name + " with " + set.password +
                             (debug ? ", the debug switch on" : ", it off"));
                support::PluginHost h(p.plugin);
                profile.serve(h, address);
                profile.seed(h);
                if (*p.secretKey) h.SetCfg(p.secretKey, set.secret);
                h.WriteIni(debug ? "[Default]\r\nIsDebug=1\r\n" : "[Default]\r\nIsDebug=0\r\n");
                h.Init();
                EXPECT_TRUE(h->SubmitTrade(1)) << testing::PrintToString(h.BoxTexts());
                EXPECT_EQ(service.Http().Requests().back().Header("Authorization"),
                          "Basic " + set.forms.back());

                const std::string log = AllLogs(h);
                if (p.logsReplies || debug) {
                    EXPECT_NE(log.find("echoed POST http://******@"), std::string::npos) << log;
                }
                for (const std::string& form : set.forms)
                    EXPECT_EQ(log.find(form), std::string::npos) << form << "\n" << log;
            }
        }
    }
}

}  // namespace
