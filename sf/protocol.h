#pragma once
// The words of the SF warehouse service: the post policy, the request kinds, the request documents, the
// reply words and the reading of the query replies.

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/bills.h"
#include "core/exchange.h"
#include "core/wmsapi.h"
#include "platform/xml/xml.h"

namespace sf {

// Every post is logged (the password masked) and a failure passes on the library's message.
const core::TPostPolicy& PostPolicy();

// A reply, under whatever document element, accepts with "<returnFlag>1</returnFlag>" and refuses with
// "<returnFlag>0</returnFlag>", with returnCode and returnDesc.
const core::TReplyWords& ReplyWords();

// How one kind of request judges its reply; Check makes the exchange's core::TCheck of it.
struct TReplyCheck {
    const char* ReplyCaption;  // the debug log line of the reply: caption + reply text
    const char* FailureText;   // a refusal shows this + code + " 错误描述: " + description
    core::TCheck::TRule Rule;
    bool ShowRefusal;
};

// The check of a submit, cancel or query: only the accepted flag accepts, and only when no returnFlag says
// anything else; a refusal is shown.
constexpr TReplyCheck Accepting(const char* replyCaption, const char* failureText) {
    return {replyCaption, failureText, core::TCheck::TRule::WhenAccepted, true};
}
// The check of the status and track queries: any reply that loads is a success unless it holds the refused
// flag (in any returnFlag, however written), with or without a flag.
constexpr TReplyCheck Unrefused(const char* replyCaption, const char* failureText) {
    return {replyCaption, failureText, core::TCheck::TRule::UnlessRefused, true};
}
// The check of an audit: only the accepted flag accepts; a refusal is told to nobody.
constexpr TReplyCheck Quiet(const char* replyCaption) {
    return {replyCaption, "", core::TCheck::TRule::WhenAccepted, false};
}

// The method ("mothed"), message id and message kind ("stdno") of one kind of request, and the check of its
// reply.
struct TRequestKind {
    const char* Method;
    const char* MessageId;
    const char* StdNo;
    TReplyCheck Reply;
};

// The exchange's check of a kind's reply.
core::TCheck Check(const TRequestKind& kind);

namespace request {
inline constexpr TRequestKind SubmitTrade{"putSOData", "106", "SO",
                                          Accepting("订单申请响应xml: ", "销售订单申请失败, 错误码: ")};
inline constexpr TRequestKind CancelTrade{"processCancel", "106C", "CANCEL",
                                          Accepting("订单取消响应xml: ", "销售单取消失败, 错误码: ")};
// QueryTradeStatus, DeliverTrade
inline constexpr TRequestKind QueryTrade{"queryStatus", "106Q", "QUERY",
                                         Unrefused("订单状态查询响应xml: ", "销售单查询失败, 错误码: ")};
inline constexpr TRequestKind TrackTrade{"queryStatus", "106QSTATUS", "QUERY",
                                         Unrefused("订单状态跟踪响应xml: ", "订单状态跟踪失败, 错误码: ")};
inline constexpr TRequestKind UploadGoods{"putSKUData", "102", "SKU",
                                          Accepting("上传商品信息响应xml:", "上传商品资料失败, 错误码: ")};
inline constexpr TRequestKind UploadSupplier{
    "putCustData", "1011", "Customer", Accepting("上传供应商资料响应xml:", "上传供应商资料失败, 错误码: ")};

// Stock bills: the message id follows the bill's cause.
// Purchase receipt, sales return, any other stock-in bill:
TRequestKind SubmitStockIn(const core::TBillCause& cause);  // 104 / 106RE / 104QT
TRequestKind CancelStockIn(const core::TBillCause& cause);  // 104C / 106REC / 105QTC
TRequestKind QueryStockIn(const core::TBillCause& cause);   // 104Q / 106REQ / 105QTQ
TRequestKind CheckStockIn(const core::TBillCause& cause);   // the audit's: QueryStockIn's, quiet
// Purchase return, (sales stock-out,) any other stock-out bill:
TRequestKind SubmitStockOut(const core::TBillCause& cause);  // 104RE / 106QT
TRequestKind QueryStockOut(const core::TBillCause& cause);   // 104REQ / 106Q / 107QTQ
TRequestKind CheckStockOut(const core::TBillCause& cause);   // 104REQ / 107QTQ, quiet
TRequestKind CancelStockOut(const core::TBillCause& cause);  // 104REC / 107QTC
}  // namespace request

// A request document: root, "data", and the header element that holds the fields and the lines.
class TRequestDocument {
public:
    TRequestDocument(const char* root, const char* header);

    xml::Element Header() { return header_; }
    void Add(const char* name, const std::string& value) { header_.AddChild(name, value); }
    // Left out when the value is empty.
    void AddIfSet(const char* name, const std::string& value);
    // A "detailsItem" after the fields added so far.
    xml::Element AddLine() { return header_.AddChild("detailsItem"); }

    // The UTF-8 text; while debug is set it is logged after the caption, in the system code page.
    std::string Text(bool debug, const std::string& caption) const;

private:
    xml::Document doc_;
    xml::Element header_;
};

// True when the node's name is the text exactly, letter case included.
inline bool NodeNameIs(const pugi::xml_node& node, const char* name) { return xml::NodeNameIs(node, name); }

// The child elements of every "ordernos" element directly under the reply's document element, in document
// order.
std::vector<pugi::xml_node> OrderNosChildren(const pugi::xml_document& reply);
// The element's first child element of that name; empty when it has none.
pugi::xml_node FirstChild(const pugi::xml_node& element, const char* name);
// The text of the element's first child element of that name, in the system code page; false, with the
// value left as it was, when there is no such child.
bool ChildValue(const pugi::xml_node& element, const char* name, std::string& value);

// Where a bill query's reply goes: the header values, and for each item the quantity tags and the line's
// members for them.
template <class Line>
struct TBillReplyTarget {
    std::string& orderNo;
    std::string& status;
    std::string& wmsNo;
    const char* plannedTag;  // required, as are SKU and DESCR_C
    std::string Line::*planned;
    const char* doneTag;  // "0" when missing
    std::string Line::*done;
    std::vector<Line>& lines;
};

// Reads a bill query's reply: ORDERNO, STATUS and WMSNO of every "orderinfo" (the last one given stays), and
// a line per "item" of its "items". An item without goods code, description or planned quantity ends the
// whole walk: what was read before it stays.
template <class Line>
void ReadBillReply(const pugi::xml_document& reply, const TBillReplyTarget<Line>& target) {
    for (pugi::xml_node info : OrderNosChildren(reply)) {
        if (!NodeNameIs(info, "orderinfo")) continue;
        ChildValue(info, "ORDERNO", target.orderNo);
        ChildValue(info, "STATUS", target.status);
        ChildValue(info, "WMSNO", target.wmsNo);
        for (pugi::xml_node item : FirstChild(info, "items").children()) {
            if (item.type() != pugi::node_element || !NodeNameIs(item, "item")) continue;
            Line line;
            if (!ChildValue(item, "SKU", line.SKU) || !ChildValue(item, "DESCR_C", line.DESCR_C) ||
                !ChildValue(item, target.plannedTag, line.*target.planned))
                return;
            if (!ChildValue(item, target.doneTag, line.*target.done)) line.*target.done = "0";
            target.lines.push_back(std::move(line));
        }
    }
}

}  // namespace sf
