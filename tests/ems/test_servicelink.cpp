// The signed EMS request and its post, through the real plug-in and the fake service that recomputes the
// sign from what it received: the form body, its sign and encoding, and a post that does not arrive.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/ems/ems_fixture.h"
#include "tests/support/transport_cases.h"

namespace {

using emstest::EmsRequest;
using emstest::TDocument;

class EmsServiceLink : public EmsRequest {};

TEST_F(EmsServiceLink, TheBodyCarriesFiveFieldsAndASignTheServiceCanRecompute) {
    const std::string before = text::FormatDateTime("yyyy-mm-dd hh:nn:ss", text::Now());
    ASSERT_TRUE(h->SubmitTrade(1));
    const std::string after = text::FormatDateTime("yyyy-mm-dd hh:nn:ss", text::Now());
    const fake::EmsRequest r = TakeRequest();

    EXPECT_EQ(r.raw.method, "POST");
    EXPECT_EQ(r.raw.path, "/ems/api");
    EXPECT_EQ(r.raw.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.FieldNames(),
              (std::vector<std::string>{"appkey", "notify_time", "service", "sign", "content"}));
    EXPECT_EQ(r.Field("appkey"), "APP-01");
    EXPECT_EQ(r.Field("service"), "WmsOrderNotice");
    EXPECT_TRUE(r.signOk) << "sent " << r.Field("sign") << ", service computed " << r.sign;
    EXPECT_TRUE(std::regex_match(r.Field("sign"), std::regex("[A-Za-z0-9+/]{43}="))) << r.Field("sign");

    // The time goes as it is, blank and colons included.
    const std::string time = r.Field("notify_time");
    EXPECT_TRUE(std::regex_match(time, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << time;
    EXPECT_LE(before, time);
    EXPECT_LE(time, after);
    EXPECT_NE(r.raw.body.find("&notify_time=" + time + "&"), std::string::npos);

    // The content is the root element alone, and the key never travels.
    EXPECT_EQ(r.content.rfind("<RequestOrder>", 0), 0u) << r.content;
    EXPECT_EQ(r.content.find("\r"), std::string::npos);
    EXPECT_EQ(r.content.find("\n"), std::string::npos);
    EXPECT_EQ(r.content.find("<?xml"), std::string::npos);
    EXPECT_EQ(r.raw.body.find(emstest::kKeyValue), std::string::npos);
    EXPECT_TRUE(TDocument(r.content).Loaded());
}

TEST_F(EmsServiceLink, ChineseTextIsSignedOverItsCodePageBytesAndSentAsUtf8) {
    ASSERT_TRUE(h->SubmitTrade(1));
    const fake::EmsRequest r = TakeRequest();
    const std::string consignee = text::ToUtf8("<consignee>张三</consignee>");
    EXPECT_NE(r.content.find(consignee), std::string::npos);
    EXPECT_TRUE(r.signOk);
    // Signed over the UTF-8 bytes instead, the sign would differ.
    EXPECT_NE(r.Field("sign"), fake::EmsSign(text::ToUtf8(r.content), emstest::kKeyValue));
    // Every byte outside letters and digits is percent-encoded, so the encoded content is plain ASCII.
    const std::string encoded = r.raw.body.substr(r.raw.body.find("&content=") + 9);
    EXPECT_NE(encoded.find("%E5%BC%A0%E4%B8%89"), std::string::npos) << "张三 as UTF-8";
}

TEST_F(EmsServiceLink, AnEmptyKeyValueSignsTheContentAlone) {
    h.SetCfg("WMSEMSkeyValue", "");
    h.Reload();
    h.Init();
    ASSERT_FALSE(h->SubmitTrade(1)) << "the service refuses a sign made without its key";
    const fake::EmsRequest r = TakeRequest();
    EXPECT_EQ(r.Field("sign"), fake::EmsSign(r.content, ""));
}

TEST_F(EmsServiceLink, AFailedPostShowsTheTransportsText) {
    h.SetCfg("WMSEMSURL", "http://127.0.0.1:" + std::to_string(fake::ClosedPort()) + "/ems");
    h.Reload();
    h.Init();
    EXPECT_FALSE(h->SubmitTrade(1));
    EXPECT_EQ(h.BoxTexts(), (std::vector<std::string>{"[提示] 获取接口发生异常！"}));
    EXPECT_EQ(Flag("G_Trade_TradeList", "TradeID", 1), "0");
}

TEST_F(EmsServiceLink, AnAddressThatIsNotHttpIsATransportFailure) {
    const support::NonHttpAddresses addresses(fake::EmsReply(fake::EmsAnswer::Success),
                                              service.Http().Port());
    for (const support::NonHttpAddresses::Case& c : addresses.Cases()) {
        SCOPED_TRACE(c.name);
        h.SetCfg("WMSEMSURL", c.url);
        h.Init();
        h.App().boxes.clear();
        const std::size_t before = h.Db().Statements().size();

        EXPECT_FALSE(h->SubmitTrade(1));
        EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{"[提示] 获取接口发生异常！"});
        EXPECT_EQ(Flag("G_Trade_TradeList", "TradeID", 1), "0");
        EXPECT_EQ(support::WritesSince(h.Db(), before), std::vector<std::string>{});
        EXPECT_EQ(service.Count(), 0u);
    }
}

}  // namespace
