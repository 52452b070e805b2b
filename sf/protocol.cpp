#include "sf/protocol.h"

#include "core/debuglog.h"

namespace sf {

// A function, not a global: the plug-in object takes it while the library loads.
const core::TPostPolicy& PostPolicy() {
    static const core::TPostPolicy policy{
        .TimeoutMs = 60000,
        .SentCaption = "发送信息：URL=",
        .ReplyCaption = "返回信息：",
        .ErrorCaption = "异常信息: ",
        .FailureText = "获取接口发生异常: ",
        .WithLibraryMessage = true,
    };
    return policy;
}

const core::TReplyWords& ReplyWords() {
    static const core::TReplyWords words{
        .FlagTag = "returnFlag",
        .Accepted = "1",
        .Refused = "0",
        .CodeTag = "returnCode",
        .DescriptionTag = "returnDesc",
        .MissingOpen = core::TMissingOpenTag::NoText,
    };
    return words;
}

core::TCheck Accepting(const std::string& replyCaption, const std::string& failureText) {
    return {.ReplyCaption = replyCaption, .FailureText = failureText, .Separator = " 错误描述: "};
}

core::TCheck Unrefused(const std::string& replyCaption, const std::string& failureText) {
    core::TCheck check = Accepting(replyCaption, failureText);
    check.Rule = core::TCheck::TRule::UnlessRefused;
    return check;
}

core::TCheck Quiet(const std::string& replyCaption) {
    return {.ReplyCaption = replyCaption, .ShowRefusal = false};
}

namespace request {

TRequestKind SubmitStockIn(const std::string& type) {
    if (type == "1") return {"putASNData", "104", "ASN"};
    if (type == "2") return {"putASNData", "106RE", "ASN"};
    return {"putASNData", "104QT", "ASN"};
}

TRequestKind CancelStockIn(const std::string& type) {
    if (type == "1") return {"processCancel", "104C", "CANCEL"};
    if (type == "2") return {"processCancel", "106REC", "CANCEL"};
    return {"processCancel", "105QTC", "CANCEL"};
}

TRequestKind QueryStockIn(const std::string& type) {
    if (type == "1") return {"queryStatus", "104Q", "QUERY"};
    if (type == "2") return {"queryStatus", "106REQ", "QUERY"};
    return {"queryStatus", "105QTQ", "QUERY"};
}

TRequestKind SubmitStockOut(const std::string& type) {
    return {"putSOData", type == "1" ? "104RE" : "106QT", "SO"};
}

TRequestKind QueryStockOut(const std::string& type) {
    if (type == "1") return {"queryStatus", "104REQ", "QUERY"};
    if (type == "3") return {"queryStatus", "106Q", "QUERY"};
    return {"queryStatus", "107QTQ", "QUERY"};
}

TRequestKind CheckStockOut(const std::string& type) {
    return {"queryStatus", type == "1" ? "104REQ" : "107QTQ", "QUERY"};
}

TRequestKind CancelStockOut(const std::string& type) {
    return {"processCancel", type == "1" ? "104REC" : "107QTC", "CANCEL"};
}

}  // namespace request

std::string StockInType(const core::TBillCause& cause) {
    if (cause == core::TBillCause::PurchaseReceipt) return "1";
    if (cause == core::TBillCause::ReturnReceipt) return "2";
    return "3";
}

TRequestDocument::TRequestDocument(const char* root, const char* header)
    : doc_(root), header_(doc_.Root().AddChild("data").AddChild(header)) {}

void TRequestDocument::AddIfSet(const char* name, const std::string& value) {
    if (!value.empty()) header_.AddChild(name, value);
}

std::string TRequestDocument::Text(bool debug, const std::string& caption) const {
    return core::LoggedDocument(doc_, debug, caption);
}

std::vector<pugi::xml_node> OrderNosChildren(const pugi::xml_document& reply) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node ordernos : reply.document_element().children()) {
        if (ordernos.type() != pugi::node_element || !NodeNameIs(ordernos, "ordernos")) continue;
        for (pugi::xml_node child : ordernos.children())
            if (child.type() == pugi::node_element) out.push_back(child);
    }
    return out;
}

pugi::xml_node FirstChild(const pugi::xml_node& element, const char* name) {
    for (pugi::xml_node child : element.children())
        if (child.type() == pugi::node_element && NodeNameIs(child, name)) return child;
    return {};
}

bool ChildValue(const pugi::xml_node& element, const char* name, std::string& value) {
    pugi::xml_node child = FirstChild(element, name);
    if (!child) return false;
    value = xml::AnsiText(child);
    return true;
}

}  // namespace sf
