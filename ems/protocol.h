#pragma once
// The EMS request: one form body of appkey, time, service, sign and content, where the sign is the Base64
// text of the lower-case MD5 hex digits of the content followed by the key value. The key never travels.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/bills.h"
#include "core/client.h"
#include "core/exchange.h"
#include "core/wmsapi.h"
#include "platform/xml/xml.h"

namespace ems {

// What tells one kind of request from another: its service name and the words of its log line and refusal.
struct TRequestKind {
    const char* Service;
    const char* ReplyCaption;   // the debug log line is this followed by the reply text
    const char* FailurePrefix;  // the refusal box is this + code + "错误信息: " + reason
};

namespace request {
inline constexpr TRequestKind StockIn{"WmsStockInNotice",
                                      "入库单同步接口响应xml:", "入库单同步接口失败, 错误码: "};
inline constexpr TRequestKind StockInCancel{"WmsInstoreCancelNotice",
                                            "入库单取消接口响应xml:", "入库单取消接口失败, 错误码: "};
inline constexpr TRequestKind StockOut{"WmsStockOutNotice",
                                       "出库单同步接口响应xml: ", "出库单同步接口失败, 错误码: "};
inline constexpr TRequestKind Trade{"WmsOrderNotice", "订单申请响应xml: ", "订单申请失败, 错误码: "};
inline constexpr TRequestKind TradeCancel{"WmsOrderCancelNotice",
                                          "订单取消接口响应xml: ", "订单取消接口失败, 错误码: "};
inline constexpr TRequestKind StockOutCancel{"WmsOrderCancelNotice",
                                             "出库单取消接口响应xml: ", "出库单取消接口失败, 错误码: "};
}  // namespace request

// Writes the Base64 text of `length` source bytes and a terminating zero to `output`, which holds the whole
// encoding with its line breaks: CR LF follows a line once it would grow past lineLength - 4 characters,
// never the last group. Returns the characters written, line breaks included, the terminator not.
std::size_t EncodeBase64Buffer(const unsigned char* source, char* output, std::size_t length,
                               std::size_t lineLength);
// Base64 of the text's bytes on one line (the line length is 1000000).
std::string EncodeBase64(const std::string& text);

// The content of a request: the document (UTF-8) without its CR LF pairs and its declaration.
std::string ContentText(const std::string& document);

// The words of the service's replies, under whatever document element: "<success>T</success>" accepts; a
// refusal's code and reason are read from the start of the reply where their open tag is missing.
const core::TReplyWords& ReplyWords();
// How a request of the kind judges its reply: accepted only on the success word; a refusal is shown as the
// kind's failure prefix + code + "错误信息: " + reason.
core::TCheck Check(const TRequestKind& kind);
// How the plug-in posts: no log lines; a failure reports one fixed text.
const core::TPostPolicy& PostPolicy();

// The words of the order status steps the service pushes; "CANCEL" reads cancelWord, an unknown word "未知".
std::string StatusWord(const std::string& status, const char* cancelWord);

// The refusals (core::RefuseIfUnmapped) of a row whose warehouse (WareHouseID) has no EMS warehouse code
// (WMSWarehouseCode), or whose carrier (LogisticName) has no EMS carrier code (WMSlogisticsProviderCode).
inline constexpr core::TUnmappedRefusal kUnmappedWarehouse{
    .Code = "WMSWarehouseCode",
    .Name = "WareHouseID",
    .Caption = "Zembrin仓库代码: ",
    .Advice = "未匹配对应的WMS仓库代码,请在“设置-仓储接口设置-EMS仓储设置-仓库列表中匹配设置。“"};
inline constexpr core::TUnmappedRefusal kUnmappedCarrier{
    .Code = "WMSlogisticsProviderCode",
    .Name = "LogisticName",
    .Caption = "Zembrin承运商: ",
    .Advice = "未匹配对应的WMS承运商,请在“设置-仓储接口设置-EMS仓储设置-承运商列表中匹配设置。“"};

// Adds each element whose value, taken from the row's column named beside it, is not empty, in order.
void AddIfAny(xml::Element parent, const TDataSet& row,
              std::initializer_list<std::pair<const char*, const char*>> elements);

// Reads the bill's total quantity and line count (columns totalcount and skucount of the statement) and adds
// `count` and `sku_count`, each unless its text is "0". A bill without lines thus sends an empty `count`.
void AddCounts(xml::Element root, const std::string& countSql);

}  // namespace ems
