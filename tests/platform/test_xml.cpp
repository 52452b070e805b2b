/*
 * Checks both directions of the XML layer: a tree built from system texts and written as UTF-8,
 * and a reply parsed, converted back and written out again. Requests grow through AddChild and
 * come out of Text; replies pass LoadReply first, and the reading helpers work on the pugi
 * document it fills. Much of the weight lies on refusals: forbidden characters on the way out, and
 * malformed, wrongly encoded or too deeply nested replies on the way in. The tests share only the
 * declaration constant, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/text.h"
#include "platform/xml/xml.h"
#include "tests/support/hostile_replies.h"
#include "tests/support/small_stack.h"

namespace {

// Without a line break at its end, because the two writers differ there: Text puts CR LF after the
// declaration, WriteRaw puts the root straight behind it.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

TEST(Xml, TextIsTheDeclarationAndTheRawTreeInUtf8) {
    xml::Document doc("putSOData");
    xml::Element header = doc.Root().AddChild("data").AddChild("wmsSOHeaders");
    header.AddChild("orderNo", "SO-001");
    // A system text; the emoji is beyond code page 936 and still arrives.
    header.AddChild("receiver", "张三😀");
    // An empty value still makes an element, written in the short form <remark/>.
    header.AddChild("remark", "");
    header.AddChild("note", "a&b<c>d\"e'");
    header.AddChild("detailsItem").AddChild("skuNo", "X1");

    // Within the root no blank or line break is added between elements. In element text &, < and >
    // are escaped while both kinds of quotes stay as they are.
    EXPECT_EQ(doc.Text(), kDeclaration +
                              "\r\n<putSOData><data><wmsSOHeaders><orderNo>SO-001</orderNo>"
                              "<receiver>\xE5\xBC\xA0\xE4\xB8\x89\xF0\x9F\x98\x80</receiver><remark/>"
                              "<note>a&amp;b&lt;c&gt;d\"e'</note><detailsItem><skuNo>X1</skuNo></detailsItem>"
                              "</wmsSOHeaders></data></putSOData>\r\n");
}

// The value crosses every conversion once: system text to UTF-8 with & as &amp;, then parsed and
// turned back into a system text.
TEST(Xml, TextLoadsBackAsAReply) {
    xml::Document doc("queryData");
    doc.Root().AddChild("data").AddChild("ordernos").AddChild("orderno", "单号&1");

    pugi::xml_document reply;
    ASSERT_TRUE(xml::LoadReply(doc.Text(), reply));
    pugi::xml_node orderno = reply.child("queryData").child("data").child("ordernos").child("orderno");
    EXPECT_EQ(xml::AnsiText(orderno), "单号&1");
}

TEST(Xml, ATextItCannotCarryIsRefusedNamingTheElement) {
    struct Case {
        const char* what;
        std::string value;  // a system text
        bool refused;
    };
    // The rows with a NUL give their length, as a bare literal would end there: in code page 936 李
    // takes 2 bytes, the NUL 1 and 四 2, which makes 5.
    const std::vector<Case> cases = {
        {"NUL", std::string("李\0四", 5), true},
        {"start of heading", "李\x01四", true},
        {"escape", "李\x1B四", true},
        {"unit separator", "李\x1F四", true},
        {"NUL at the end", std::string("李\0", 3), true},
        {"tab, carriage return, line feed", "李\t四\r\n五", false},
        {"delete", "李\x7F四", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        xml::Document doc("SyncSalesOrderInfo");
        xml::Element recipient = doc.Root().AddChild("recipient");
        recipient.AddChild("mobileNumber", "138");
        // Taken after the first child is in, so the comparison below also shows that a refusal
        // leaves earlier siblings alone.
        const std::string before = doc.Text();
        try {
            recipient.AddChild("name", c.value);
            EXPECT_FALSE(c.refused);
            // The accepted controls have to stand in the output as raw bytes; a carriage return
            // written as a reference would not be found.
            EXPECT_NE(doc.Text().find(text::ToUtf8(c.value)), std::string::npos);
        } catch (const xml::EForbiddenText& error) {
            EXPECT_TRUE(c.refused);
            // The path is made of the parent and the refused element; the root SyncSalesOrderInfo
            // is not part of it.
            EXPECT_EQ(error.Field, "recipient/name");
            EXPECT_STREQ(error.what(), "字段[recipient/name]含有控制字符,不能发送。");
            EXPECT_EQ(doc.Text(), before) << "nothing of the element is added";
        }
    }
}

TEST(Xml, LoadsOnlyWhatAValidatingParserTakes) {
    struct Case {
        const char* what;
        std::string reply;
        bool loads;
    };
    // Character references are judged by their full value: 4294967297 is 2^32 + 1 and would pass
    // for 1 in 32 bits. The raw control character is written \001 in octal because \x01b would
    // take the b as a further hex digit.
    const std::vector<Case> cases = {
        {"declared UTF-8", kDeclaration + "\r\n<Response><returnFlag>1</returnFlag></Response>\r\n", true},
        {"lower-case utf-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?><r/>", true},
        {"declaration without encoding", "<?xml version=\"1.0\"?><r/>", true},
        {"no declaration", "<r><a>\xE4\xB8\xAD</a></r>", true},
        {"byte order mark", "\xEF\xBB\xBF" + kDeclaration + "<r/>", true},
        {"comment and blank lines after the root", "<r/>\r\n<!-- end -->\r\n\r\n", true},
        {"two roots", "<r/><s/>", false},
        {"text after the root", "<r/>trailing", false},
        {"text before the root", "leading<r/>", false},
        {"CDATA after the root", "<r/><![CDATA[x]]>", false},
        {"invalid UTF-8", "<r>\xD5\xC5\xC8\xFD</r>", false},
        {"declared GBK", "<?xml version=\"1.0\" encoding=\"GBK\"?><r/>", false},
        {"declaration after a blank", " " + kDeclaration + "<r/>", false},
        {"declaration after the root", "<r/>" + kDeclaration, false},
        {"control character", "<r>a\001b</r>", false},
        {"NUL byte", std::string("<r>a\0b</r>", 9), false},
        {"U+FFFE", "<r>\xEF\xBF\xBE</r>", false},
        {"reference to NUL", "<r>&#0;b</r>", false},
        {"reference to a control character", "<r>&#1;</r>", false},
        {"reference to a surrogate", "<r>&#xD800;</r>", false},
        {"reference to U+FFFF", "<r>&#xffff;</r>", false},
        {"reference beyond U+10FFFF", "<r>&#x110000;</r>", false},
        {"reference that wraps round to 1", "<r>&#4294967297;</r>", false},
        {"reference in an attribute", "<r a=\"&#x1F;\"/>", false},
        {"references to allowed characters", "<r a=\"&#9;\">&#10;&#xD;&#x20;&#xD7FF;&#xE000;&#x10FFFF;</r>",
         true},
        {"reference inside CDATA or a comment is text", "<r><![CDATA[&#1;]]><!-- &#0; --></r>", true},
        {"HTML page", "<html><head><title>Error</title></head><body><p>Busy<br></body></html>", false},
        {"unclosed root", "<r><a>1</a>", false},
        {"declaration only", kDeclaration, false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pugi::xml_document doc;
        // Without an old node in the document, the check after a refusal would pass even if
        // LoadReply never cleared it.
        doc.append_child("stale");
        EXPECT_EQ(xml::LoadReply(c.reply, doc), c.loads);
        // A refused reply leaves nothing behind.
        if (!c.loads) {
            EXPECT_FALSE(doc.first_child());
        }
    }
}

// The limit is 256 levels of elements. For that row 255 wrappers and the innermost <b> make
// exactly 256, and one more is refused. The rows far beyond it would exhaust a small stack if any
// step recursed once per level before refusing.
TEST(Xml, ADeepReplyIsRefusedWithoutUsingStackForItsDepth) {
    const struct {
        int levels;
        bool loads;
    } cases[] = {{256, true}, {257, false}, {100000, false}, {1000000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        // The innermost element is the deepest, a text in it no further level.
        const std::string reply = support::Nested(c.levels - 1, "<b>&#x31;</b>");
        // Declared outside the lambda so that the checks run on the test's own stack. The document
        // lives inside it, so parsing, writing and destruction all happen on the small one.
        bool loaded = false;
        std::string written;
        support::RunOnStack(support::kClientStack, [&] {
            pugi::xml_document doc;
            loaded = xml::LoadReply(reply, doc);
            if (loaded) written = xml::WriteRaw(doc);
        });
        EXPECT_EQ(loaded, c.loads);
        if (c.loads) {
            EXPECT_EQ(written, support::Nested(c.levels - 1, "<b>1</b>"));
        }
    }
}

// References come back as the characters they stand for: &#20013; is U+4E2D and is written as the
// bytes E4 B8 AD, while &amp; and &lt; are escaped again.
TEST(Xml, WriteRawKeepsEscapesAndTheDeclarationAndDropsLayout) {
    pugi::xml_document doc;
    ASSERT_TRUE(xml::LoadReply(
        kDeclaration + "\r\n<Response>\r\n  <returnFlag>0</returnFlag>\r\n"
                       "  <returnDesc>A &amp; B &lt;x&gt; &#20013;</returnDesc>\r\n</Response>\r\n",
        doc));
    EXPECT_EQ(xml::WriteRaw(doc), kDeclaration +
                                      "<Response><returnFlag>0</returnFlag>"
                                      "<returnDesc>A &amp; B &lt;x&gt; \xE4\xB8\xAD</returnDesc></Response>");

    // Loaded into the same document: the earlier declaration must be gone, and WriteRaw adds none
    // of its own.
    ASSERT_TRUE(xml::LoadReply("<r>1</r>", doc));
    EXPECT_EQ(xml::WriteRaw(doc), "<r>1</r>");
}

// A search for <f> in the result finds only the real element, since the copies in the comment and
// the instruction are dropped and the one in CDATA is escaped. Text around a CDATA section joins
// with it into one run, and an element left without content is written in the short form.
TEST(Xml, WriteRawLeavesOutCommentsAndInstructionsAndWritesCdataAsText) {
    pugi::xml_document doc;
    ASSERT_TRUE(xml::LoadReply(
        kDeclaration + "<!-- a --><?pi x?><r a=\"1 &amp; 2\"><!-- <f>T</f> --><f>F</f><?note <f>T</f>?>"
                       "<m>x<![CDATA[<f>T</f> & ]]>y</m><e><![CDATA[]]></e><c><!-- only --></c></r>"
                       "<!-- end -->",
        doc));
    EXPECT_EQ(xml::WriteRaw(doc),
              kDeclaration + "<r a=\"1 &amp; 2\"><f>F</f><m>x&lt;f&gt;T&lt;/f&gt; &amp; y</m><e/><c/></r>");
}

TEST(Xml, NodeNameIsExactAndAnsiTextConverts) {
    pugi::xml_document doc;
    ASSERT_TRUE(xml::LoadReply("<r><Status>x</Status><name>\xE5\xBC\xA0<![CDATA[&1]]></name></r>", doc));
    pugi::xml_node status = doc.document_element().first_child();
    EXPECT_TRUE(xml::NodeNameIs(status, "Status"));
    EXPECT_FALSE(xml::NodeNameIs(status, "status"));
    EXPECT_FALSE(xml::NodeNameIs(status, "Statu"));
    EXPECT_FALSE(xml::NodeNameIs(status, "Status "));
    // The value is spread over a text node and a CDATA node; reading just the first child would
    // lose "&1".
    EXPECT_EQ(xml::AnsiText(status.next_sibling()), "张&1");
}

// The name is compared without regard to case and without its namespace prefix: h:html counts,
// while html:body does not, its own name being body. An html element further down does not count
// either.
TEST(Xml, OnlyARootNamedHtmlMakesAPage) {
    const struct {
        const char* reply;
        bool page;
    } cases[] = {
        {"<html/>", true},
        {"<HTML><BODY/></HTML>", true},
        {"<Html xmlns=\"http://www.w3.org/1999/xhtml\"/>", true},
        {"<h:html xmlns:h=\"http://www.w3.org/1999/xhtml\"/>", true},
        {"<Response><html/></Response>", false},
        {"<htmlx/>", false},
        {"<xhtml/>", false},
        {"<html:body xmlns:html=\"urn:x\"/>", false},
        {"<response/>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        pugi::xml_document doc;
        // Only well-formed pages get this far; one with an unclosed <br> is already refused by
        // LoadReply.
        ASSERT_TRUE(xml::LoadReply(c.reply, doc));
        EXPECT_EQ(xml::IsHtmlPage(doc), c.page);
    }
}

}  // namespace
