// The HT form body: the partner sign over the raw values, the encoded fields in their order, and the key that
// never travels.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <string>
#include <vector>

#include "ht/protocol.h"
#include "platform/text/text.h"
#include "tests/support/fake_http.h"

namespace {

// An MD5 that is not the one under test.
std::string OtherMd5(const std::string& bytes) {
    // The size is passed explicitly, so the hash covers the whole string even if it held a zero
    // byte. toHex gives 32 lower-case digits, the form the sign is expected in.
    return QCryptographicHash::hash(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

// The defaults make a complete request, so a test sets just the fields it is about. An empty
// notifyUrl still appears by name in both the signed text and the body.
struct Inputs {
    std::string partnerId = "P-100", partnerKey = "KEY-9f3", bizData, serviceType = "SyncSalesOrderInfo",
                msgType = "asyn", msgId = "42", serviceVersion = "1.0", notifyUrl;
};

// The builder takes eight strings by position, where a swapped pair would still compile; naming
// them here keeps the order in one place.
std::string Build(const Inputs& in) {
    return ht::BuildSignedRequest(in.partnerId, in.partnerKey, in.bizData, in.serviceType, in.msgType,
                                  in.msgId, in.serviceVersion, in.notifyUrl);
}

std::string FieldOf(const std::string& body, const std::string& name) {
    for (const auto& [n, v] : fake::ParseForm(body))
        if (n == name) return v;
    return "<none>";
}

TEST(HtSignedRequest, SignsTheRawValuesAndSendsThemEncodedInItsOwnOrder) {
    Inputs in;
    in.bizData = "<a>x y\tz</a>";
    // The signed text has its own field order and holds the key and the raw tab. In the body the
    // space and the tab both become "+", "." becomes %2E and "-" becomes %2D.
    const std::string sign = OtherMd5(
        "partnerId=P-100&bizData=<a>x y\tz</a>&partnerKey=KEY-9f3&msgId=42&msgType=asyn"
        "&serviceType=SyncSalesOrderInfo&serviceVersion=1.0&notifyUrl=");
    EXPECT_EQ(Build(in),
              "bizData=%3Ca%3Ex+y+z%3C%2Fa%3E&msgType=asyn&serviceType=SyncSalesOrderInfo&msgId=42"
              "&notifyUrl=&serviceVersion=1%2E0&partnerId=P%2D100&sign=" +
                  sign);
}

TEST(HtSignedRequest, DropsCrLfPairsButKeepsLoneLineBreaks) {
    Inputs withBreaks, without;
    // In "2\r\r\n" the first \r is alone and stays, while the pair after it goes, leaving "2\r".
    // The lone \n and \r are then each sent as "+", giving "1+2+".
    withBreaks.bizData = "<?xml version=\"1.0\"?>\r\n<a>1\n2\r\r\n</a>\r\n";
    without.bizData = "<?xml version=\"1.0\"?><a>1\n2\r</a>";
    const std::string body = Build(withBreaks);
    EXPECT_EQ(body, Build(without));
    EXPECT_EQ(FieldOf(body, "bizData"), "%3C%3Fxml+version%3D%221%2E0%22%3F%3E%3Ca%3E1+2+%3C%2Fa%3E");
    EXPECT_EQ(
        FieldOf(body, "sign"),
        OtherMd5("partnerId=P-100&bizData=<?xml version=\"1.0\"?><a>1\n2\r</a>&partnerKey=KEY-9f3&msgId=42"
                 "&msgType=asyn&serviceType=SyncSalesOrderInfo&serviceVersion=1.0&notifyUrl="));
}

TEST(HtSignedRequest, TheKeyEntersTheSignOnly) {
    Inputs in, otherKey;
    in.bizData = otherKey.bizData = text::ToUtf8("<a>中</a>");
    otherKey.partnerKey = "another key";
    const std::string body = Build(in), other = Build(otherKey);

    std::vector<std::string> names;
    for (const auto& field : fake::ParseForm(body)) names.push_back(field.first);
    EXPECT_EQ(names, (std::vector<std::string>{"bizData", "msgType", "serviceType", "msgId", "notifyUrl",
                                               "serviceVersion", "partnerId", "sign"}));
    // The key would be sent as KEY%2D9f3, so the search is for "KEY", which both the raw and the
    // encoded form contain.
    EXPECT_EQ(body.find("KEY"), std::string::npos);
    EXPECT_EQ(body.find("partnerKey"), std::string::npos);
    EXPECT_NE(body.find("&notifyUrl=&serviceVersion=1%2E0&"), std::string::npos);
    // Each byte of a UTF-8 character travels as its own escape.
    EXPECT_EQ(FieldOf(body, "bizData"), "%3Ca%3E%E4%B8%AD%3C%2Fa%3E");

    const std::string sign = FieldOf(body, "sign");
    EXPECT_EQ(sign.size(), 32u);
    EXPECT_EQ(sign, text::LowerCase(sign));
    EXPECT_NE(sign, FieldOf(other, "sign"));
    // With the sign cut off the two bodies are equal, so the key changes nothing else.
    EXPECT_EQ(body.substr(0, body.find("&sign=")), other.substr(0, other.find("&sign=")));
    EXPECT_EQ(body, Build(in)) << "the same inputs give the same body";
}

TEST(HtSignedRequest, AnOverlongDocumentIsNotBuilt) {
    Inputs in;
    in.bizData = std::string(33334, '<');  // 100,002 encoded bytes
    EXPECT_ANY_THROW(Build(in));
    // "<" is sent as three bytes, so this makes 99,999 and is accepted: the limit is on the
    // encoded length, not on the 33,333 raw characters.
    in.bizData = std::string(33333, '<');
    EXPECT_NO_THROW(Build(in));
}

}  // namespace
