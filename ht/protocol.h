#pragma once
// How the HT plug-in talks to the HT warehouse service: the post policy, the kinds of request, the signed
// form body and the reply check.

#include <functional>
#include <pugixml.hpp>
#include <string>

#include "core/exchange.h"
#include "core/wmsapi.h"

namespace ht {

// No log lines; a failure reports one fixed text.
const core::TPostPolicy& PostPolicy();

// What tells one kind of HT request from another: its routing fields and the words of its reply check.
struct TRequestKind {
    const char* ServiceType;  // "SyncSalesOrderInfo"
    const char* MsgType;      // "asyn" or "sync"
    const char* LogCaption;  // "订单申请响应xml:": the debug log line is this followed by the reply text
    const char* FailureWord;  // "销售订单申请": the refusal messages start with it
};

namespace request {
inline constexpr TRequestKind SubmitTrade{"SyncSalesOrderInfo", "asyn", "订单申请响应xml:", "销售订单申请"};
inline constexpr TRequestKind CancelTrade{"SyncSalesOrderInfo", "asyn", "订单取消响应xml:", "订单取消接口"};
// A stock-in bill goes as an arrival notice, a sales return as a return notice; both answer alike.
inline constexpr TRequestKind SubmitStockIn{"SyncAsnInfo", "asyn",
                                            "入库单同步接口响应xml:", "入库单同步接口"};
inline constexpr TRequestKind SubmitReturn{"SyncRmaInfo", "asyn", "入库单同步接口响应xml:", "入库单同步接口"};
inline constexpr TRequestKind CancelStockIn{"SyncAsnInfo", "asyn", "入库单取消响应xml:", "入库单取消"};
inline constexpr TRequestKind CancelReturn{"SyncRmaInfo", "asyn", "入库单取消响应xml:", "入库单取消"};
inline constexpr TRequestKind SubmitStockOut{"SyncSalesOrderInfo", "asyn",
                                             "出库单申请响应xml:", "出库单申请"};
inline constexpr TRequestKind CancelStockOut{"SyncSalesOrderInfo", "asyn",
                                             "出库单取消响应xml:", "出库单取消"};
inline constexpr TRequestKind QueryInventory{"GetProductInventory", "sync",
                                             "商品库存查询接口响应xml:", "商品库存查询接口"};
inline constexpr TRequestKind UploadGoods{"SyncProductInfo", "sync",
                                          "商品信息同步接口响应xml:", "商品信息同步接口"};
}  // namespace request

// A request document (UTF-8) and the message id it is sent under.
struct TDocument {
    std::string Xml;
    std::string MsgId;
};

// What reads the business answer of an accepted reply: the reply's bizData, loaded as a document.
using TTakeBusiness = std::function<void(const pugi::xml_document& business)>;

// The form body of a partner-signed request: the business document, the routing fields, the partner id and
// the lower-case MD5 sign over them and the partner key. The key signs only; it never travels. bizData is
// the request document as UTF-8; its CR LF pairs are dropped before it is signed and sent. Raises (from
// UrlEncode) when an encoded value would be too long to send.
std::string BuildSignedRequest(const std::string& partnerId, const std::string& partnerKey,
                               std::string bizData, const std::string& serviceType,
                               const std::string& msgType, const std::string& msgId,
                               const std::string& serviceVersion, const std::string& notifyUrl);

// A reply, under whatever document element, is read URL-decoded; one that cannot be read ends the exchange
// silently.
const core::TReplyForm& ReplyForm();

// The verdict on a reply read in its form: the outer refusal (with its errorCode) or the refusal inside
// bizData (with its errorCode and errorDescription), each cut to a screenful (core::Screenful); any other
// reply accepts. Any flag element whose text contains FAILURE, in any letter case, refuses: outside bizData
// as the outer refusal, inside it (also in a business document sent as a text) as the business refusal. On
// acceptance the reply's bizData is loaded into business, when given, for the caller to take; a bizData
// that does not load as a document is accepted and leaves business empty.
core::TVerdict Verdict(const core::TReply& reply, const TRequestKind& kind,
                       pugi::xml_document* business = nullptr);

}  // namespace ht
