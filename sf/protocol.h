#pragma once
// How the SF plug-in talks to the SF warehouse service: the post policy, the form body with the account
// fields and the two message codes, the request documents, the reply words and the reading of the query
// replies.

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/bills.h"
#include "core/exchange.h"
#include "core/wmsapi.h"
#include "platform/xml/xml.h"

namespace core {
class TPluginObject;
}

namespace sf {

// Every post is logged (the password masked) and a failure passes on the library's message.
const core::TPostPolicy& PostPolicy();

// "<returnFlag>1</returnFlag>" accepts, "<returnFlag>0</returnFlag>" refuses, with returnCode and returnDesc.
const core::TReplyWords& ReplyWords();

// The check of a submit, cancel or query: only the accepted flag accepts, and only when no returnFlag says
// anything else; a refusal shows failureText + code + " 错误描述: " + description.
core::TCheck Accepting(const std::string& replyCaption, const std::string& failureText);
// The check of the status and track queries: any reply that loads is a success unless it holds the refused
// flag (in any returnFlag, however written), with or without a flag.
core::TCheck Unrefused(const std::string& replyCaption, const std::string& failureText);
// The check of an audit: only the accepted flag accepts; a refusal is told to nobody.
core::TCheck Quiet(const std::string& replyCaption);

// The method ("mothed"), message id and message kind ("stdno") of one kind of request.
struct TMessage {
    const char* Method;
    const char* MessageId;
    const char* StdNo;
};

namespace message {
inline constexpr TMessage SubmitTrade{"putSOData", "106", "SO"};
inline constexpr TMessage CancelTrade{"processCancel", "106C", "CANCEL"};
inline constexpr TMessage QueryTrade{"queryStatus", "106Q", "QUERY"};  // QueryTradeStatus, DeliverTrade
inline constexpr TMessage TrackTrade{"queryStatus", "106QSTATUS", "QUERY"};
inline constexpr TMessage UploadGoods{"putSKUData", "102", "SKU"};
inline constexpr TMessage UploadSupplier{"putCustData", "1011", "Customer"};
}  // namespace message

// Stock bills: the message id follows the bill type ("1", "2", "3" for stock-in bills; see each function).
TMessage SubmitStockInMessage(const std::string& type);   // 104 / 106RE / 104QT
TMessage CancelStockInMessage(const std::string& type);   // 104C / 106REC / 105QTC
TMessage QueryStockInMessage(const std::string& type);    // 104Q / 106REQ / 105QTQ
TMessage SubmitStockOutMessage(const std::string& type);  // "1" 104RE, any other 106QT
TMessage QueryStockOutMessage(const std::string& type);   // "1" 104REQ, "3" 106Q, any other 107QTQ
TMessage CheckStockOutMessage(const std::string& type);   // "1" 104REQ, any other 107QTQ
TMessage CancelStockOutMessage(const std::string& type);  // "1" 104REC, any other 107QTC

// The stock-in bill type of a bill's cause: "1" purchase receipt, "2" sales return, "3" any other.
std::string StockInType(const core::TBillCause& cause);

// The account fields of a form body, as stored (system texts).
struct TAccount {
    std::string UserName, Password, WarehouseID, CustomerID;
};

// "mothed=...&username=...&password=...&warehouseid=...&customerid=...&messageid=...&stdno=...&xml=...".
// The user name goes as UTF-8, the other settings as stored; raises when an encoded value is too long.
std::string FormBody(const TAccount& account, const TMessage& message, const std::string& utf8Document);

// Composes the body and posts it to the address; the reply comes back as the transport gave it (the failure
// text on a failed exchange). Errors while composing the body reach the caller.
std::string PostRequest(core::TWMSAPI& api, const std::string& url, const TAccount& account,
                        const TMessage& message, const std::string& utf8Document);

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

    // The UTF-8 text; while the debug switch is on it is logged after the caption, in the system code page.
    std::string Text(const core::TPluginObject& impl, const std::string& caption) const;
    // The same, logged while isDebug is set (the upload dialogs carry their own flag).
    std::string Text(bool isDebug, const std::string& caption) const;

private:
    xml::Document doc_;
    xml::Element header_;
};

// The reply of an upload dialog: unreadable or a failed exchange (shown) leaves the dialog open; otherwise
// the service took it, or refused it (shown: failureText + code + " 错误描述: " + description). Logged after
// the caption while debug is set.
enum class TUploadReply { Unread, Accepted, Refused };
TUploadReply ReadUploadReply(bool debug, const std::string& posted, const std::string& caption,
                             const std::string& failureText);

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
