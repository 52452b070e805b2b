/*
 * Supplies the fixed vocabulary of the exchange with the SF service and the tools for writing
 * requests and reading replies. A request function turns a bill's cause into a method, message id,
 * message kind and reply check, and Check hands that reply check on in the form the core exchange
 * takes. TRequestDocument builds the XML to be posted, while the node readers walk the replies to
 * bill queries.
 */
#include "sf/protocol.h"

#include "core/debuglog.h"

namespace sf {

// A function, not a global: the plug-in object takes it while the library loads.
const core::TPostPolicy& PostPolicy() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for whoever holds it.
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

core::TCheck Check(const TRequestKind& kind) {
    // The separator is the same for every kind, so it is set here and TReplyCheck has no field for
    // it.
    return {.ReplyCaption = kind.Reply.ReplyCaption,
            .FailureText = kind.Reply.FailureText,
            .Separator = " 错误描述: ",
            .Rule = kind.Reply.Rule,
            .ShowRefusal = kind.Reply.ShowRefusal};
}

namespace request {

namespace {

using TCause = core::TBillCause;

// The message id of a stock-in request: a purchase receipt's, a sales return's, or that of any other kind.
const char* StockInMessage(const TCause& cause, const char* purchase, const char* salesReturn,
                           const char* other) {
    // A cause without a test of its own, a stock count for one, falls through to the last id.
    if (cause == TCause::PurchaseReceipt) return purchase;
    if (cause == TCause::ReturnReceipt) return salesReturn;
    return other;
}

}  // namespace

TRequestKind SubmitStockIn(const TCause& cause) {
    return {"putASNData", StockInMessage(cause, "104", "106RE", "104QT"), "ASN",
            Accepting("入库单申请响应xml:", "入库单申请失败, 错误码: ")};
}

TRequestKind CancelStockIn(const TCause& cause) {
    return {"processCancel", StockInMessage(cause, "104C", "106REC", "105QTC"), "CANCEL",
            Accepting("入库单取消响应xml: ", "入库单取消失败, 错误码: ")};
}

TRequestKind QueryStockIn(const TCause& cause) {
    return {"queryStatus", StockInMessage(cause, "104Q", "106REQ", "105QTQ"), "QUERY",
            Accepting("入库单查询响应xml: ", "入库单查询失败, 错误码: ")};
}

TRequestKind CheckStockIn(const TCause& cause) {
    // Only the check is replaced, so the audit asks with the same message id as the query, 106REQ
    // for a sales return, and a change to QueryStockIn reaches both.
    TRequestKind kind = QueryStockIn(cause);
    kind.Reply = Quiet("入库单状态查询响应xml: ");
    return kind;
}

TRequestKind SubmitStockOut(const TCause& cause) {
    return {"putSOData", cause == TCause::PurchaseReturn ? "104RE" : "106QT", "SO",
            Accepting("出库单申请响应xml: ", "出库单申请失败, 错误码: ")};
}

TRequestKind QueryStockOut(const TCause& cause) {
    // Starts from the id of any other bill. A cause matches at most one of the two tests, so their
    // order does not matter.
    const char* message = "107QTQ";
    if (cause == TCause::PurchaseReturn) message = "104REQ";
    if (cause == TCause::SalesStockOut) message = "106Q";
    return {"queryStatus", message, "QUERY", Accepting("出库单查询响应xml: ", "出库单查询失败, 错误码: ")};
}

TRequestKind CheckStockOut(const TCause& cause) {
    return {"queryStatus", cause == TCause::PurchaseReturn ? "104REQ" : "107QTQ", "QUERY",
            Quiet("出库单状态查询响应xml: ")};
}

TRequestKind CancelStockOut(const TCause& cause) {
    return {"processCancel", cause == TCause::PurchaseReturn ? "104REC" : "107QTC", "CANCEL",
            Accepting("出库单取消响应xml: ", "出库单取消失败, 错误码: ")};
}

}  // namespace request

// header_ is made from doc_, so doc_ must stay declared before it in the class: members are
// initialised in declaration order.
TRequestDocument::TRequestDocument(const char* root, const char* header)
    : doc_(root), header_(doc_.Root().AddChild("data").AddChild(header)) {}

void TRequestDocument::AddIfSet(const char* name, const std::string& value) {
    if (!value.empty()) header_.AddChild(name, value);
}

std::string TRequestDocument::Text(bool debug, const std::string& caption) const {
    return core::LoggedDocument(doc_, debug, caption);
}

// The nodes are handles into the reply, so the document must outlive the returned vector. A reply
// without a document element gives an empty vector.
std::vector<pugi::xml_node> OrderNosChildren(const pugi::xml_document& reply) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node ordernos : reply.document_element().children()) {
        if (ordernos.type() != pugi::node_element || !NodeNameIs(ordernos, "ordernos")) continue;
        for (pugi::xml_node child : ordernos.children())
            if (child.type() == pugi::node_element) out.push_back(child);
    }
    return out;
}

// The empty node can be walked like any other and has no children, which lets ReadBillReply loop
// over "items" without testing for it.
pugi::xml_node FirstChild(const pugi::xml_node& element, const char* name) {
    for (pugi::xml_node child : element.children())
        if (child.type() == pugi::node_element && NodeNameIs(child, name)) return child;
    return {};
}

// A child that is present but empty still returns true. Since a missing one leaves the value
// alone, callers clear their fields before reading a new reply.
bool ChildValue(const pugi::xml_node& element, const char* name, std::string& value) {
    pugi::xml_node child = FirstChild(element, name);
    if (!child) return false;
    value = xml::AnsiText(child);
    return true;
}

}  // namespace sf
