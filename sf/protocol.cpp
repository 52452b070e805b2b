#include "sf/protocol.h"

#include "core/global.h"
#include "core/prompt.h"
#include "core/wmsapi.h"
#include "platform/text/text.h"
#include "sf/sysinfo.h"
#include "sf/wmsimpl.h"

namespace sf {

TMessage SubmitStockInMessage(const std::string& type) {
    if (type == "1") return {"putASNData", "104", "ASN"};
    if (type == "2") return {"putASNData", "106RE", "ASN"};
    return {"putASNData", "104QT", "ASN"};
}

TMessage CancelStockInMessage(const std::string& type) {
    if (type == "1") return {"processCancel", "104C", "CANCEL"};
    if (type == "2") return {"processCancel", "106REC", "CANCEL"};
    return {"processCancel", "105QTC", "CANCEL"};
}

TMessage QueryStockInMessage(const std::string& type) {
    if (type == "1") return {"queryStatus", "104Q", "QUERY"};
    if (type == "2") return {"queryStatus", "106REQ", "QUERY"};
    return {"queryStatus", "105QTQ", "QUERY"};
}

TMessage SubmitStockOutMessage(const std::string& type) {
    return {"putSOData", type == "1" ? "104RE" : "106QT", "SO"};
}

TMessage QueryStockOutMessage(const std::string& type) {
    if (type == "1") return {"queryStatus", "104REQ", "QUERY"};
    if (type == "3") return {"queryStatus", "106Q", "QUERY"};
    return {"queryStatus", "107QTQ", "QUERY"};
}

TMessage CheckStockOutMessage(const std::string& type) {
    return {"queryStatus", type == "1" ? "104REQ" : "107QTQ", "QUERY"};
}

TMessage CancelStockOutMessage(const std::string& type) {
    return {"processCancel", type == "1" ? "104REC" : "107QTC", "CANCEL"};
}

std::string StockInType(const std::string& theCause) {
    if (theCause == "采购入库") return "1";
    if (theCause == "退货入库") return "2";
    return "3";
}

TAccount AccountOf(const TWMSImpl& impl) {
    return {impl.WMSSFUSERNAME, impl.WMSSFPASSWORD, impl.WMSSFWAREHOUSEID, impl.WMSSFCUSTOMERID};
}

std::string FormBody(const TAccount& account, const TMessage& message, const std::string& utf8Document) {
    std::string body = "mothed=";
    body += message.Method;
    body += "&username=" + core::UrlEncode(text::ToUtf8(account.UserName));
    body += "&password=" + core::UrlEncode(account.Password);
    body += "&warehouseid=" + core::UrlEncode(account.WarehouseID);
    body += "&customerid=" + core::UrlEncode(account.CustomerID);
    body += "&messageid=";
    body += message.MessageId;
    body += "&stdno=";
    body += message.StdNo;
    body += "&xml=" + core::UrlEncode(utf8Document);
    return body;
}

TRequestDocument::TRequestDocument(const char* root, const char* header)
    : doc_(root), header_(doc_.Root().AddChild("data").AddChild(header)) {}

void TRequestDocument::AddIfSet(const char* name, const std::string& value) {
    if (!value.empty()) header_.AddChild(name, value);
}

std::string TRequestDocument::Text(const core::TPluginObject& impl, const std::string& caption) const {
    return Text(impl.IsDebug, caption);
}

std::string TRequestDocument::Text(bool isDebug, const std::string& caption) const {
    std::string utf8 = doc_.Text();
    if (isDebug) core::WriteDebugLog(caption + text::FromUtf8(utf8));
    return utf8;
}

std::string PostRequest(const std::string& url, const TAccount& account, const TMessage& message,
                        const std::string& utf8Document) {
    std::string body = FormBody(account, message, utf8Document);
    return SysInfo->WMSAPI->Post(url, body);
}

std::string PostRequest(const TWMSImpl& impl, const TMessage& message, const std::string& utf8Document) {
    return PostRequest(impl.WMSSFURL, AccountOf(impl), message, utf8Document);
}

bool ReadReply(const core::TPluginObject& impl, const std::string& reply, const std::string& caption,
               TReply& out) {
    return ReadReply(impl.IsDebug, reply, caption, out);
}

bool ReadReply(bool isDebug, const std::string& reply, const std::string& caption, TReply& out) {
    out.Document.reset();
    if (reply.find(core::kFailureMarker) != std::string::npos) {
        out.Text = reply;
    } else {
        if (!xml::LoadReply(reply, out.Document)) return false;
        out.Text = text::FromUtf8(xml::WriteRaw(out.Document));
    }
    if (isDebug) core::WriteDebugLog(caption + out.Text);
    return true;
}

bool ShowTransportFailure(const TReply& reply) {
    const std::string marker = core::kFailureMarker;
    std::size_t at = reply.Text.find(marker);
    if (at == std::string::npos) return false;
    core::ShowPrompt(reply.Text.substr(at + marker.size()));
    return true;
}

std::string TagText(const std::string& text, const std::string& tag) {
    const std::string open = "<" + tag + ">";
    std::size_t start = text.find(open);
    std::size_t end = text.find("</" + tag + ">");
    if (start == std::string::npos || end == std::string::npos) return "";
    start += open.size();
    return end > start ? text.substr(start, end - start) : "";
}

bool CheckReply(const TReply& reply, const std::string& failureText) {
    if (ShowTransportFailure(reply)) return false;
    if (reply.Contains("<returnFlag>1</returnFlag>")) return true;
    core::ShowPrompt(failureText + TagText(reply.Text, "returnCode") +
                     " 错误描述: " + TagText(reply.Text, "returnDesc"));
    return false;
}

bool Send(const TWMSImpl& impl, const TMessage& message, const std::string& utf8Document,
          const std::string& replyCaption, const std::string& failureText) {
    std::string posted = PostRequest(impl, message, utf8Document);
    try {
        TReply reply;
        return ReadReply(impl, posted, replyCaption, reply) && CheckReply(reply, failureText);
    } catch (...) {
        // An unreadable reply ends the exchange without a message; the transport has logged it.
        return false;
    }
}

}  // namespace sf

// Reading the replies of the status and track queries.

namespace sf {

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
