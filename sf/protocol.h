#pragma once
// How the SF plug-in talks to the SF warehouse service: the form body with the account fields and the two
// message codes, the request documents, and the reading and checking of the reply that every sender shares.

#include <pugixml.hpp>
#include <string>

#include "core/prompt.h"
#include "platform/xml/xml.h"

namespace core {
class TPluginObject;
}

namespace sf {

class TWMSImpl;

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

// The stock-in bill type of a bill's theCause: "1" purchase receipt, "2" sales return, "3" any other.
std::string StockInType(const std::string& theCause);

// The account fields of a form body, as stored (system texts).
struct TAccount {
    std::string UserName, Password, WarehouseID, CustomerID;
};
TAccount AccountOf(const TWMSImpl& impl);

// "mothed=...&username=...&password=...&warehouseid=...&customerid=...&messageid=...&stdno=...&xml=...".
// The user name goes as UTF-8, the other settings as stored; raises when an encoded value is too long.
std::string FormBody(const TAccount& account, const TMessage& message, const std::string& utf8Document);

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

// Composes the body and posts it to the service address; the reply comes back as the transport gave it (the
// failure text on a failed exchange). Errors while composing the body reach the caller.
std::string PostRequest(const TWMSImpl& impl, const TMessage& message, const std::string& utf8Document);
std::string PostRequest(const std::string& url, const TAccount& account, const TMessage& message,
                        const std::string& utf8Document);

// A reply as the checks read it.
struct TReply {
    // The failure text as the transport gave it, or the loaded reply written again, in the system code page.
    std::string Text;
    // The loaded reply; empty after a failed exchange.
    pugi::xml_document Document;

    bool Contains(const std::string& what) const { return Text.find(what) != std::string::npos; }
};

// Reads a posted reply: the failure text is taken unchanged, anything else must load as a well-formed UTF-8
// document (false when it does not; nothing is shown, the transport has logged the reply). Logs the caption
// and the text while the debug switch is on.
bool ReadReply(const core::TPluginObject& impl, const std::string& reply, const std::string& caption,
               TReply& out);
bool ReadReply(bool isDebug, const std::string& reply, const std::string& caption, TReply& out);

// When the text holds the failure marker, shows what follows it and returns true.
bool ShowTransportFailure(const TReply& reply);

// The acceptance test of the submits and cancels: a failed exchange is shown, "<returnFlag>1</returnFlag>"
// accepts, anything else shows failureText + code + " 错误描述: " + description.
bool CheckReply(const TReply& reply, const std::string& failureText);

// The text between the first "<tag>" and the first "</tag>"; "" when either is missing.
std::string TagText(const std::string& text, const std::string& tag);

// One exchange of a submit or cancel: post, read, check. Errors before the post reach the caller; every
// error while the reply is read ends the exchange with false and no message.
bool Send(const TWMSImpl& impl, const TMessage& message, const std::string& utf8Document,
          const std::string& replyCaption, const std::string& failureText);

// True when the node's name is the text exactly, letter case included.
inline bool NodeNameIs(const pugi::xml_node& node, const char* name) { return xml::NodeNameIs(node, name); }

}  // namespace sf

// Reading the replies of the status and track queries.

#include <vector>

namespace data {
class TDataSet;
}

namespace sf {

// The child elements of every "ordernos" element directly under the reply's document element, in document
// order.
std::vector<pugi::xml_node> OrderNosChildren(const pugi::xml_document& reply);
// The element's first child element of that name; empty when it has none.
pugi::xml_node FirstChild(const pugi::xml_node& element, const char* name);
// The text of the element's first child element of that name, in the system code page; false, with the
// value left as it was, when there is no such child.
bool ChildValue(const pugi::xml_node& element, const char* name, std::string& value);

// The status query document of a sales order, from a row with the fields TradeNo and WMSWarehouseCode; the
// stock-out query asks for a sales stock-out by its order with it.
std::string BuildTradeQueryXml(const TWMSImpl& impl, const data::TDataSet& row);

}  // namespace sf
