// Replies that are no answer, and service texts too long for a box, through every plug-in: a status other
// than 2xx and a reply over the transport's bound are failed exchanges whatever the body says (the provider's
// failure box, false, nothing written); a service's words reach a box cut to a screenful; and the user part
// of the service address never reaches the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/prompt.h"
#include "platform/http/http.h"
#include "platform/text/text.h"
#include "tests/support/built_fixtures.h"
#include "tests/support/fake_ems.h"
#include "tests/support/fake_ht.h"
#include "tests/support/fake_sf.h"
#include "tests/support/fake_ttx.h"
#include "tests/support/hostile_replies.h"
#include "tests/support/profiles.h"
#include "tests/support/raw_capture.h"
#include "tests/support/transport_cases.h"

namespace {

using Texts = std::vector<std::string>;

std::string Box(const std::string& text) { return "[提示] " + text; }

// A reply as it goes on the wire, for what the fake services' library cannot send.
std::string Wire(const std::string& statusLine, const std::string& body = "") {
    return support::RawCapture::Reply(statusLine, body, "text/xml;charset=UTF-8");
}

// The box of a message whose first `whole` bytes end on a character and whose rest is characters of `width`
// bytes each: the characters that fit a screenful, then "...".
std::string CutBox(const std::string& message, size_t whole, size_t width) {
    return Box(message.substr(0, whole + (core::kScreenfulBytes - whole) / width * width) + "...");
}

// What submitting order 1 did.
struct TOutcome {
    bool result = false;
    Texts boxes;
    Texts writes;
    std::string flag;
    bool hostCommands = false;
};

// Each plug-in submitting order 1 to its fake service, or to another address.
class NoAnswer : public ::testing::Test {
protected:
    // What only the provider knows: its replies and its boxes.
    struct TWords {
        const char* plugin;
        std::string acceptance;                                  // a reply accepting the submit (UTF-8)
        std::function<std::string(const std::string&)> refusal;  // code "E1", this description (system text)
        std::string refusalPrefix;                               // the refusal's box before the description
        std::string failureText;  // the box of a failed exchange, before the library's message if it follows
        bool withLibraryMessage;
        bool logsAddress;  // every post's log line names the address
    };
    struct TProvider : TWords {
        std::string name;
        std::string urlKey;
        std::function<void(support::PluginHost&, const std::string& url)> prepare;  // settings and the order
        fake::HttpService* service;
        std::function<void(fake::Answer)> push;
        std::string url;
    };

    NoAnswer() {
        const TWords words[] = {
            {"WmsLinkSF", fake::SfSuccess().body,
             [](const std::string& d) { return fake::SfRefusal("E1", d).body; },
             "销售订单申请失败, 错误码: E1 错误描述: ", "获取接口发生异常: ", true, true},
            {"WmsLinkHT", fake::HtReply(fake::HtAnswer::Success),
             [](const std::string& d) { return fake::HtReply(fake::HtAnswer::BizFailureRaw, "E1", d); },
             "销售订单申请失败, 错误码: E1错误信息: ", "获取接口发生异常！", false, false},
            {"WmsLinkEMS", fake::EmsReply(fake::EmsAnswer::Success),
             [](const std::string& d) { return fake::EmsReply(fake::EmsAnswer::Failure, "E1", d); },
             "订单申请失败, 错误码: E1错误信息: ", "获取接口发生异常！", false, false},
            {"WmsLinkTTX", fake::TtxSuccess(), [](const std::string& d) { return fake::TtxRefusal("E1", d); },
             "订单同步接口失败, 错误码: E1, 错误信息: ", "接口发生异常：", true, true},
        };
        support::ExpectEveryProvider(
            words, [](const TWords& w) { return w.plugin; }, "the providers' words");
        for (const TWords& w : words) {
            const support::TProfile& profile = support::Profile(w.plugin);
            support::TFake& service = fakes_.Of(w.plugin);
            providers_.push_back({w, profile.name, profile.urlKey,
                                  [&profile](support::PluginHost& h, const std::string& url) {
                                      profile.serve(h, url);
                                      profile.seed(h);
                                  },
                                  &service.Http(), [&service](fake::Answer a) { service.Push(std::move(a)); },
                                  service.Url()});
        }
    }

    // Submits order 1 through a fresh client of the provider whose service is at url.
    static TOutcome Submit(const TProvider& p, const std::string& url, const std::string& ini = "") {
        support::PluginHost h(p.plugin);
        p.prepare(h, url);
        if (!ini.empty()) h.WriteIni(ini);
        h.Init();
        const size_t before = h.Db().Statements().size();
        TOutcome out;
        out.result = h->SubmitTrade(1);
        out.boxes = h.BoxTexts();
        out.writes = support::WritesSince(h.Db(), before);
        out.flag = h.Scalar("select bWmsPost from G_Trade_TradeList where TradeID=1");
        out.hostCommands = !h.Db().HostCommands().Commands().empty();
        EXPECT_EQ(h.Db().OpenHandles(), 0);
        return out;
    }
    static TOutcome Submit(const TProvider& p) { return Submit(p, p.url); }

    // A failed exchange: the provider's box (the library's message after its text where it shows it),
    // false, nothing written.
    static void ExpectFailed(const TProvider& p, const TOutcome& out, const std::string& message) {
        EXPECT_FALSE(out.result);
        EXPECT_EQ(out.boxes, Texts{Box(p.failureText + (p.withLibraryMessage ? message : ""))});
        EXPECT_EQ(out.writes, Texts{});
        EXPECT_FALSE(out.hostCommands);
    }

    support::TFakes fakes_;
    std::vector<TProvider> providers_;
};

TEST_F(NoAnswer, ARedirectIsAFailedExchangeWhateverItsBodySays) {
    const struct {
        int status;
        const char* line;
    } redirects[] = {
        {301, "HTTP/1.1 301 Moved Permanently"},  {302, "HTTP/1.1 302 Found"},
        {303, "HTTP/1.1 303 See Other"},          {307, "HTTP/1.1 307 Temporary Redirect"},
        {308, "HTTP/1.1 308 Permanent Redirect"},
    };
    for (const TProvider& p : providers_) {
        for (const auto& r : redirects) {
            SCOPED_TRACE(std::string(p.name) + " " + r.line);
            // Followed, the redirect would be accepted too: the fake accepts every request by default.
            p.push(support::Redirect(p.acceptance, r.status));
            const size_t sent = p.service->Requests().size();
            ExpectFailed(p, Submit(p), r.line);
            EXPECT_EQ(p.service->Requests().size(), sent + 1);
        }
    }
}

// A fake service serves its provider's path alone: an address with another path (another provider's, the
// bare host, one below the service's) is answered 404, a failed exchange, as a real service answers it.
TEST_F(NoAnswer, AnAddressOnAPathTheServiceDoesNotServeIsAFailedExchange) {
    auto split = [](const std::string& url) {
        const size_t path = url.find('/', std::string("http://").size());
        return std::make_pair(url.substr(0, path), url.substr(path));
    };
    for (const TProvider& p : providers_) {
        const auto [origin, served] = split(p.url);
        std::vector<std::string> paths = {"/", served + "/x"};
        for (const TProvider& other : providers_)
            if (&other != &p) paths.push_back(split(other.url).second);
        for (const std::string& path : paths) {
            SCOPED_TRACE(p.name + " at " + path);
            const size_t sent = p.service->Requests().size();
            ExpectFailed(p, Submit(p, origin + path), "HTTP/1.1 404 Not Found");
            EXPECT_EQ(p.service->Requests().size(), sent + 1);
        }
    }
}

// A reason phrase reaches the failure box as the service wrote it, in UTF-8 or in the client's code page.
TEST_F(NoAnswer, AReasonPhraseIsShownAsTheServiceWroteIt) {
    const std::string line = "HTTP/1.1 403 禁止访问";  // a system text
    for (const TProvider& p : providers_) {
        for (const std::string& sent : {text::ToUtf8(line), line}) {
            SCOPED_TRACE(std::string(p.name) + (sent == line ? ", in the code page" : ", in UTF-8"));
            support::RawCapture service(support::RawCapture::Wire{Wire(sent, p.acceptance)});
            ExpectFailed(p, Submit(p, service.Url()), line);
        }
    }
}

// Every 2xx status is an answer, an interim 100 before it included; a 204 is an empty reply.
TEST_F(NoAnswer, Every2xxStatusIsAnAnswer) {
    for (const TProvider& p : providers_) {
        SCOPED_TRACE(p.name);
        for (int status : {200, 201}) {
            SCOPED_TRACE(status);
            p.push(fake::Answer(status, p.acceptance));
            const TOutcome out = Submit(p);
            EXPECT_TRUE(out.result);
            EXPECT_EQ(out.boxes, Texts{});
            EXPECT_EQ(out.flag, "1");
        }
        {
            SCOPED_TRACE("100 Continue, then 200");
            support::RawCapture service(support::RawCapture::Wire{"HTTP/1.1 100 Continue\r\n\r\n" +
                                                                  Wire("HTTP/1.1 200 OK", p.acceptance)});
            const TOutcome out = Submit(p, service.Url());
            EXPECT_TRUE(out.result);
            EXPECT_EQ(out.boxes, Texts{});
            EXPECT_EQ(out.flag, "1");
        }
        // Each provider reads an empty reply as it always has: no answer, and no box.
        for (int status : {200, 204}) {
            SCOPED_TRACE(std::to_string(status) + ", empty");
            p.push(fake::Answer(status, ""));
            const TOutcome out = Submit(p);
            EXPECT_FALSE(out.result);
            EXPECT_EQ(out.boxes, Texts{});
            EXPECT_EQ(out.writes, Texts{});
        }
    }
}

TEST_F(NoAnswer, AReplyOverTheBoundIsAFailedExchangeReadNoFurther) {
    for (const TProvider& p : providers_) {
        SCOPED_TRACE(p.name);
        // The acceptance with a sea of blanks before its root's end tag.
        const size_t end = p.acceptance.rfind("</");
        const support::Oversized reply(p.acceptance.substr(0, end), p.acceptance.substr(end));
        p.push(reply.Answer());
        ExpectFailed(p, Submit(p), "The reply is larger than 16777216 bytes");
        // The service runs ahead of the reader by what the sockets buffer, more on a loaded machine, so only
        // the whole stream tells that the client read on.
        EXPECT_LT(reply.Served(), support::Oversized::kPieces * support::Oversized::kPiece);
    }
}

TEST_F(NoAnswer, AServicesWordsReachABoxCutToAScreenful) {
    // Two-byte characters after the prefix, and after one byte more: one of the two cuts falls inside a
    // character unless the cut keeps them whole.
    std::string words;
    for (int i = 0; i < 1500; ++i) words += "中";
    for (const TProvider& p : providers_) {
        SCOPED_TRACE(p.name);
        for (const std::string& before : {std::string(), std::string("x")}) {
            SCOPED_TRACE("after " + std::to_string(before.size()) + " more bytes");
            p.push(fake::Answer(200, p.refusal(before + words)));
            const TOutcome out = Submit(p);
            EXPECT_FALSE(out.result);
            const std::string message = p.refusalPrefix + before + words;
            EXPECT_EQ(out.boxes, Texts{CutBox(message, p.refusalPrefix.size() + before.size(), 2)});
            EXPECT_EQ(out.writes, Texts{});
        }
        {
            SCOPED_TRACE("a status line of 3,000 bytes");
            const std::string line = "HTTP/1.1 302 " + std::string(3000, 'x');
            support::RawCapture service(support::RawCapture::Wire{Wire(line)});
            const TOutcome out = Submit(p, service.Url());
            EXPECT_FALSE(out.result);
            EXPECT_EQ(out.boxes,
                      Texts{p.withLibraryMessage ? CutBox(p.failureText + line, 0, 1) : Box(p.failureText)});
            EXPECT_EQ(out.writes, Texts{});
        }
    }
}

TEST_F(NoAnswer, TheUserPartOfTheServiceAddressNeverReachesTheLog) {
    const std::string closed = "http://shop:s3cr3t@127.0.0.1:" + std::to_string(fake::ClosedPort()) + "/wms";
    for (const TProvider& p : providers_) {
        SCOPED_TRACE(p.name);
        const std::string served = "http://shop:s3cr3t@" + p.url.substr(std::string("http://").size());
        support::PluginHost h(p.plugin);
        p.prepare(h, served);
        h.WriteIni("[Default]\r\nIsDebug=1\r\n");
        h.Init();
        p.push(fake::Answer(200, p.acceptance));
        EXPECT_TRUE(h->SubmitTrade(1));
        // The address goes on the wire as it is: the user part becomes the request's credentials.
        EXPECT_EQ(p.service->Requests().back().Header("Authorization"), "Basic c2hvcDpzM2NyM3Q=");
        // And once more where nothing listens.
        h.SetCfg(p.urlKey, closed);
        h.Exec("update G_Trade_TradeList set bWmsPost=0");
        h.Reload();
        h.Init();
        EXPECT_FALSE(h->SubmitTrade(1));

        std::string log;
        for (const auto& file : std::filesystem::recursive_directory_iterator(h.Dir() + "/WMSLog"))
            if (file.is_regular_file()) log += support::ReadFile(file.path().string());
        EXPECT_FALSE(log.empty());
        EXPECT_EQ(log.find("s3cr3t"), std::string::npos) << log;
        EXPECT_EQ(log.find("shop:"), std::string::npos) << log;
        if (p.logsAddress) {
            EXPECT_NE(log.find("URL=http://******@" + p.url.substr(std::string("http://").size())),
                      std::string::npos)
                << log;
            EXPECT_NE(log.find("URL=http://******@127.0.0.1:"), std::string::npos) << log;
        }
    }
}

}  // namespace

namespace {

// Every way a user part can be typed into the address setting: whatever of it the log, the boxes or the
// transport's message would show. HOST/wms stands for the fake service's host, port and path.
TEST_F(NoAnswer, NoFormOfTheUserPartReachesTheLogOrABox) {
    const struct {
        const char* address;
        const char* logged;  // the address as the sent line writes it
        std::vector<const char*> secrets;
    } cases[] = {
        // Raw "#", "?" and "/" end the library's authority early; a raw "@" stands before the last one.
        {"http://zq7user:Qv8#Wd7@HOST/wms", "http://******@HOST/wms", {"zq7user", "Qv8", "Wd7"}},
        {"http://zq7user:Qv8?Wd7@HOST/wms", "http://******@HOST/wms", {"zq7user", "Qv8", "Wd7"}},
        {"http://zq7user:Qv8/Wd7@HOST/wms", "http://******@HOST/wms", {"zq7user", "Qv8", "Wd7"}},
        {"http://zq7user:Qv8@Wd7@HOST/wms", "http://******@HOST/wms", {"zq7user", "Qv8", "Wd7"}},
        {"http://zq7user:Qv8#Wd7@HOST/wms?a=1#b", "http://******@HOST/wms?a=1#b", {"zq7user", "Qv8", "Wd7"}},
        // The library takes the user for the host and a number for its port: its message names that host.
        {"http://localhost:1#Qv8@HOST/wms", "http://******@HOST/wms", {"localhost", "Qv8"}},
        {"http://zq7user:Qv8%40Wd7@HOST/wms", "http://******@HOST/wms", {"zq7user", "Qv8", "Wd7"}},
        {"http://zq7user@HOST/wms", "http://******@HOST/wms", {"zq7user"}},
        {"HTTP://zq7user:Qv8@HOST/wms", "HTTP://******@HOST/wms", {"zq7user", "Qv8"}},
        {"//zq7user:Qv8@HOST/wms", "//******@HOST/wms", {"zq7user", "Qv8"}},
        {"http:/zq7user:Qv8@HOST/wms", "http:/******@HOST/wms", {"zq7user", "Qv8"}},
        {"zq7user:Qv8@HOST/wms", "******@HOST/wms", {"zq7user", "Qv8"}},
        {"http:zq7user:Qv8@HOST/wms", "******@HOST/wms", {"zq7user", "Qv8"}},
        {"http://zq7user:Qv8@[::1]:1/wms", "http://******@[::1]:1/wms", {"zq7user", "Qv8"}},
    };
    for (const TProvider& p : providers_) {
        const std::string rest = p.url.substr(std::string("http://").size());
        const std::string host = rest.substr(0, rest.find('/')), path = rest.substr(host.size());
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(p.name) + " " + c.address);
            auto served = [&](const char* form) { return text::ReplaceAll(form, "HOST/wms", host + path); };
            const std::string address = served(c.address);
            support::PluginHost h(p.plugin);
            p.prepare(h, address);
            h.WriteIni("[Default]\r\nIsDebug=1\r\n");
            h.Init();
            p.push(fake::Answer(200, p.acceptance));
            std::string error;
            try {
                h->SubmitTrade(1);
            } catch (const std::exception& e) {
                error = e.what();
            }
            std::string seen = error;
            for (const std::string& box : h.BoxTexts()) seen += "\n" + box;
            for (const auto& file : std::filesystem::recursive_directory_iterator(h.Dir() + "/WMSLog"))
                if (file.is_regular_file()) seen += "\n" + support::ReadFile(file.path().string());
            for (const char* secret : c.secrets) EXPECT_EQ(seen.find(secret), std::string::npos) << seen;
            if (p.logsAddress) {
                EXPECT_NE(seen.find("URL=" + served(c.logged)), std::string::npos) << seen;
            }
        }
    }
}

}  // namespace

// With the debug switch on, every plug-in's log says why an exchange failed, after its own caption: the
// library's text where nothing listens, the status line of a status that is no answer. Without it, only the
// providers that log every post write a line.
TEST_F(NoAnswer, TheLogSaysWhyAnExchangeFailedWhileDebugIsOn) {
    const struct TCaption {
        const char* plugin;
        const char* caption;
        bool withoutDebug;
    } captions[] = {
        {"WmsLinkSF", "异常信息: ", true},
        {"WmsLinkHT", "异常信息: ", false},
        {"WmsLinkEMS", "异常信息: ", false},
        {"WmsLinkTTX", "异常信息：", true},
    };
    support::ExpectEveryProvider(
        captions, [](const TCaption& c) { return c.plugin; }, "the log captions");
    const int closedPort = fake::ClosedPort();
    for (const TCaption& caption : captions) {
        const auto found = std::find_if(providers_.begin(), providers_.end(), [&](const TProvider& p) {
            return p.plugin == std::string(caption.plugin);
        });
        ASSERT_NE(found, providers_.end()) << caption.plugin;
        const TProvider& p = *found;
        for (const bool debug : {true, false}) {
            SCOPED_TRACE(std::string(p.name) + (debug ? " debug on" : " debug off"));
            support::PluginHost h(p.plugin);
            p.prepare(h, "http://127.0.0.1:" + std::to_string(closedPort) + "/wms");
            h.WriteIni(debug ? "[Default]\r\nIsDebug=1\r\n" : "[Default]\r\nIsDebug=0\r\n");
            h.Init();
            EXPECT_FALSE(h->SubmitTrade(1));
            h.SetCfg(p.urlKey, p.url);
            h.Init();
            p.push(fake::ServerError());
            EXPECT_FALSE(h->SubmitTrade(1));

            std::string log;
            if (std::filesystem::exists(h.Dir() + "/WMSLog"))
                for (const auto& file : std::filesystem::recursive_directory_iterator(h.Dir() + "/WMSLog"))
                    if (file.is_regular_file()) log += support::ReadFile(file.path().string());
            const bool logged = debug || caption.withoutDebug;
            const std::string refused = std::string(caption.caption) +
                                        "Failed to connect to 127.0.0.1 port " + std::to_string(closedPort);
            const std::string status =
                std::string(caption.caption) + "HTTP/1.1 500 Internal Server Error\r\n";
            EXPECT_EQ(log.find(refused) != std::string::npos, logged) << log;
            EXPECT_EQ(log.find(status) != std::string::npos, logged) << log;
        }
    }
}
