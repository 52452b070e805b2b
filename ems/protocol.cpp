/*
 * Supplies the parts that turn a document into an EMS request and judge the answer. TServiceLink
 * takes them in order: ContentText strips the document, EncodeBase64 wraps the digest, PostPolicy
 * governs the transport, and ReplyWords with Check decide on the reply. The bill builders use
 * AddIfAny and AddCounts earlier, while they fill the document. The only state kept is a few
 * constant tables.
 */
#include "ems/protocol.h"

#include <vector>

#include "core/bills.h"
#include "core/query.h"
#include "platform/text/text.h"

namespace ems {
namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::size_t EncodeBase64Buffer(const unsigned char* source, char* output, std::size_t length,
                               std::size_t lineLength) {
    std::size_t written = 0;
    std::size_t onLine = 0;
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        // Three bytes form one 24-bit number that is cut into four 6-bit indexes: "Man" is
        // 0x4D616E, giving 19, 22, 5 and 46, hence "TWFu".
        const unsigned value = source[i] << 16 | source[i + 1] << 8 | source[i + 2];
        output[written++] = kAlphabet[value >> 18 & 0x3F];
        output[written++] = kAlphabet[value >> 12 & 0x3F];
        output[written++] = kAlphabet[value >> 6 & 0x3F];
        output[written++] = kAlphabet[value & 0x3F];
        onLine += 4;
        // Breaks when another group would no longer fit: with a lineLength of 76 the break comes
        // at 76 characters, since 72 + 4 still fits and 76 + 4 does not.
        if (onLine + 4 > lineLength) {
            output[written++] = '\r';
            output[written++] = '\n';
            onLine = 0;
        }
    }
    // One or two bytes are left over and are padded to a full group: "Ma" becomes "TWE=" and "M"
    // becomes "TQ==".
    if (i < length) {
        const bool two = i + 1 < length;
        const unsigned value = source[i] << 16 | (two ? source[i + 1] << 8 : 0);
        output[written++] = kAlphabet[value >> 18 & 0x3F];
        output[written++] = kAlphabet[value >> 12 & 0x3F];
        output[written++] = two ? kAlphabet[value >> 6 & 0x3F] : '=';
        output[written++] = '=';
    }
    output[written] = '\0';
    return written;
}

std::string EncodeBase64(const std::string& text) {
    // At most one line break after every group of four characters, and the terminator.
    const std::size_t groups = (text.size() + 2) / 3;
    std::vector<char> buffer(groups * 6 + 1);
    const std::size_t written = EncodeBase64Buffer(reinterpret_cast<const unsigned char*>(text.data()),
                                                   buffer.data(), text.size(), 1000000);
    return std::string(buffer.data(), written);
}

std::string ContentText(const std::string& document) {
    // Only CR LF pairs go, so a lone LF stays in the content. The declaration must match character
    // for character to be removed.
    return text::ReplaceAll(text::ReplaceAll(document, "\r\n", ""), kDeclaration, "");
}

const core::TReplyWords& ReplyWords() {
    static const core::TReplyWords words{.FlagTag = "success",
                                         .Accepted = "T",
                                         .CodeTag = "code",
                                         .DescriptionTag = "reason",
                                         .MissingOpen = core::TMissingOpenTag::FromStart};
    return words;
}

core::TCheck Check(const TRequestKind& kind) {
    return {.ReplyCaption = kind.ReplyCaption, .FailureText = kind.FailurePrefix, .Separator = "错误信息: "};
}

const core::TPostPolicy& PostPolicy() {
    static const core::TPostPolicy policy{.TimeoutMs = 20000,
                                          .ErrorCaption = "异常信息: ",
                                          .ErrorOnlyWhileDebug = true,
                                          .FailureText = "获取接口发生异常！"};
    return policy;
}

std::string StatusWord(const std::string& status, const char* cancelWord) {
    static const struct {
        const char* status;
        const char* word;
    } kWords[] = {
        {"RECVFAILED", "接单失败"}, {"RECVSUCCESS", "接单成功"}, {"PRINT", "已打单"}, {"PICK", "已拣货"},
        {"CHECK", "已复核"},        {"PACKAGE", "已打包"},       {"SHIP", "已发货"},
    };
    // The left side is a std::string, so this compares text and not pointers; case counts, and
    // "ship" would read as unknown.
    for (const auto& w : kWords)
        if (status == w.status) return w.word;
    return status == "CANCEL" ? cancelWord : "未知";
}

void AddIfAny(xml::Element parent, const TDataSet& row,
              std::initializer_list<std::pair<const char*, const char*>> elements) {
    for (const auto& [name, column] : elements) xml::AddIfAny(parent, name, core::FieldText(row, column));
}

void AddCounts(xml::Element root, const std::string& countSql) {
    // An aggregate without GROUP BY returns a row even for a bill without lines, where sum is null
    // and count is 0. These defaults therefore stand only when no row comes back.
    std::string total = "0", lines = "0";
    {
        core::TQuery query(countSql);
        const TDataSet& counts = query.DataSet();
        if (!counts.IsEmpty()) {
            total = core::FieldText(counts, "totalcount");
            lines = core::FieldText(counts, "skucount");
        }
    }
    // The test is on the text, so a total formatted as "0.00" would still be sent.
    if (total != "0") root.AddChild("count", total);
    if (lines != "0") root.AddChild("sku_count", lines);
}

}  // namespace ems
