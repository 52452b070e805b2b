#include <gtest/gtest.h>

#include <string>

#include "core/prompt.h"
#include "core/wmsapi.h"

namespace {

TEST(WmsApi, MasksWhateverStandsBeforeTheLastAt) {
    struct Case {
        std::string url, logged;
    } cases[] = {
        {"http://shop:secret@host/wms", "http://******@host/wms"},
        {"https://shop@host:8443/wms?x=1", "https://******@host:8443/wms?x=1"},
        {"http://shop:se@cret@host/wms", "http://******@host/wms"},
        {"http://shop:secret@host", "http://******@host"},
        {"shop:secret@host/wms", "******@host/wms"},
        // A password may hold "/", "?", "#" and "@" typed raw: an "@" in a path or a query is taken for the
        // end of a user part all the same, which masks more than is needed but never less.
        {"http://shop:Pa55#Wd7@host/wms", "http://******@host/wms"},
        {"http://shop:a/b?c@host/wms?x=1", "http://******@host/wms?x=1"},
        {"http://host/wms?mail=a@b", "http://******@b"},
        {"http://host/wms#a@b", "http://******@b"},
        {"host/x?u=http://a:b@c", "******@c"},
        // Without a scheme, with an upper-case one or with slashes only.
        {"//shop:pw@host/wms", "//******@host/wms"},
        {"HTTPS://shop:pw@host/wms", "HTTPS://******@host/wms"},
        {"http:/shop:pw@host/wms", "http:/******@host/wms"},
        {"http:shop:pw@host/wms", "******@host/wms"},
        {"http://shop:pw@[::1]:8080/wms", "http://******@[::1]:8080/wms"},
        {"http://@host/wms", "http://******@host/wms"},
        {"http://host/wms", "http://host/wms"},
        {"//host/wms", "//host/wms"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(core::MaskUserPart(c.url), c.logged);
    }
}

// The library's messages name the host it read: a piece of the user part where the password held a raw "/",
// "?" or "#".
TEST(WmsApi, MasksTheHostTheLibraryReadInTheUserPart) {
    struct Case {
        std::string message, url, said;
    } cases[] = {
        {"Could not resolve host: shop", "http://shop:123#x@host/wms", "Could not resolve host: ******"},
        {"Failed to connect to shop port 1 after 0 ms", "http://a@shop:1/x@host/wms",
         "Failed to connect to ****** port 1 after 0 ms"},
        {"Could not resolve host: shop", "//shop?x@host/wms", "Could not resolve host: ******"},
        // The library read the right host: its name stays.
        {"Could not resolve host: host", "http://shop:pw@host/wms", "Could not resolve host: host"},
        {"Could not resolve host: host", "http://host/wms", "Could not resolve host: host"},
        // Only the whole name.
        {"shops shop, shop", "http://shop:1#x@host/", "shops ******, ******"},
    };
    for (const Case& c : cases) EXPECT_EQ(core::MaskUserPartIn(c.message, c.url), c.said) << c.url;
}

// The sent log line's body: decoded, the first password field's value six asterisks, as if the masked body
// were decoded.
TEST(WmsApi, DecodesTheBodyAndHidesThePassword) {
    struct Case {
        std::string body, line;
    } cases[] = {
        {"a=1&password=p%40ss&b=%E4%B8%AD+x", "a=1&password=******&b=\xE4\xB8\xAD x"},
        {"a=1&password=secret", "a=1&password=******"},
        {"a=1&password=&b=2", "a=1&password=******&b=2"},
        {"a=1&password=x%&b=2", "a=1&password=******&b=2"},
        {"&password=1&password=2", "&password=******&password=2"},
        {"password=x&b=%41", "password=x&b=A"},
        // A "%" takes the two bytes after it, here the start of the field name.
        {"a=%&password=x&b=1", "a=assword=******&b=1"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(core::DecodedMasked(c.body), c.line) << c.body;
}

TEST(WmsApi, CutsALongerMessageBetweenCharacters) {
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
