#pragma once
// The TTX service's protocol: documents posted percent-encoded and named by message headers, header-only
// queries, the words of each kind of request and query, and what a reply says.

#include <optional>
#include <string>
#include <vector>

#include "core/bills.h"
#include "core/client.h"
#include "core/exchange.h"
#include "core/wmsapi.h"
#include "platform/xml/xml.h"

namespace ttx {

// Every request names this sender in its Message-From header.
inline constexpr const char* kMessageFrom = "ZMBN";

// How the TTX transport posts: it logs every exchange and shows its own failure. A function, not a global:
// the plug-in object takes it while the library loads.
const core::TPostPolicy& PostPolicy();

// The words of one kind of document request.
struct TRequestKind {
    const char* Subject;        // "ReceiptRequest"
    const char* ResponseLog;    // the debug log caption of the reply
    const char* FailurePrefix;  // the refusal message: prefix + code + separator + description
    const char* Separator;
};

namespace request {
extern const TRequestKind StockIn;
extern const TRequestKind StockInCancel;
extern const TRequestKind Trade;
extern const TRequestKind TradeCancel;
extern const TRequestKind StockOut;
extern const TRequestKind StockOutCancel;
// The goods upload dialog's ItemRequest.
extern const TRequestKind Item;
}  // namespace request

// The words of one kind of query: its subject, the element of its answer and the debug log caption of the
// reply.
struct TQueryKind {
    const char* Subject;      // "GetReceipts"
    const char* Answer;       // "RECEIPT": a reply holds the answer when its text holds "<RECEIPT>"
    const char* ResponseLog;  // the debug log caption of the reply
};

namespace request {
extern const TQueryKind Receipts;
// The shipment of an order and that of a stock-out bill: one subject, logged apart.
extern const TQueryKind OrderShipments;
extern const TQueryKind BillShipments;
}  // namespace request

// A reply, under whatever document element, that cannot be read is told as "异常：" + why, and the
// transport has told a failed post (an empty reply is one).
const core::TReplyForm& ReplyForm();

// The verdict on a document request's reply: refused, with the kind's refusal message, when it is a
// refusal (IsRefusal); otherwise accepted, whatever else it holds.
core::TVerdict Verdict(const core::TReply& reply, const TRequestKind& kind);

// The verdict on a query's reply: accepted once it holds the kind's answer (HoldsAnswer); otherwise refused
// with no box: the answer is not there yet, or the query was refused.
core::TVerdict Verdict(const core::TReply& reply, const TQueryKind& kind);

// True when the reply refuses: any of its Success elements, at any depth, holds "false" (blanks, letter case
// and attributes aside, CDATA read as text), or its text holds "<Success>false</Success>". The tree is walked
// without recursion: a reply may be nested as deep as it likes.
bool IsRefusal(const core::TReply& reply);

// True when a query's reply holds what it asked for: its text holds the open tag of the element ("<RECEIPT>")
// and the reply is no refusal.
bool HoldsAnswer(const core::TReply& reply, const char* element);

// The text between the first open tag and the first close tag after it; "" when either is missing.
std::string ElementText(const std::string& replyText, const std::string& name);

// The refusal message of a request of the kind, cut to a screenful (core::Screenful).
std::string RefusalMessage(const TRequestKind& kind, const std::string& replyText);

// The text of the element's first child of that name, as a system text; "" when there is none.
std::string ChildText(const pugi::xml_node& node, const char* name);

// The refusals (core::RefuseIfUnmapped) of a row whose warehouse (WareHouseID) has no TTX warehouse code
// (WMSWarehouseCode), or whose carrier (Name) has no TTX carrier code (WMSlogisticsProviderCode).
inline constexpr core::TUnmappedRefusal kUnmappedWarehouse{
    .Code = "WMSWarehouseCode",
    .Name = "WareHouseID",
    .Caption = "Zembrin仓库代码: ",
    .Advice = "未匹配对应的WMS仓库代码,请在“设置-仓储接口设置-仓库列表中匹配设置。“"};
// A stock-in submit words the place of the warehouse list otherwise.
inline constexpr core::TUnmappedRefusal kUnmappedReceiptWarehouse{
    .Code = "WMSWarehouseCode",
    .Name = "WareHouseID",
    .Caption = "Zembrin仓库代码: ",
    .Advice = "未匹配对应的WMS仓库代码,请在“设置-仓储接口设置“的仓库列表中匹配设置。“"};
inline constexpr core::TUnmappedRefusal kUnmappedCarrier{
    .Code = "WMSlogisticsProviderCode",
    .Name = "Name",
    .Caption = "Zembrin承运商: ",
    .Advice = "未匹配对应的WMS承运商,请在“设置-仓储接口设置-承运商列表中匹配设置。“"};

// Where the lines of a kind of bill are kept: the table, its count and price columns as GoodsCount and
// Price, and the column that names the bill.
struct TLineTable {
    const char* Table;
    const char* CountAndPrice;
    const char* BillColumn;
};
inline constexpr TLineTable kStockInLines{"G_Stock_StockINDetail", "a.GoodsCount, a.Price", "BillID"};
inline constexpr TLineTable kStockOutLines{"G_Stock_StockOutDetail", "a.GoodsCount, a.Price", "BillID"};
inline constexpr TLineTable kTradeLines{"G_Trade_GoodsList",
                                        "a.SellCount as GoodsCount, a.SellPrice as Price", "TradeID"};

// The statement of a bill's lines: ItemCode and ItemName of the goods record the owner has at the warehouse
// (empty for goods never uploaded there), GoodsID, GoodsCount, Price, and the client's GoodsNo.
std::string GoodsLinesSql(const TLineTable& lines, const std::string& owner, const std::string& wareHouse,
                          const std::string& billId);

// True, after listing them by their GoodsNo (GoodsID where the client has no goods number), when a line has
// no TTX goods code. Walks the lines from the first.
bool RefuseMissingGoods(TDataSet& lines);

// Company, WareHouse, TotalQty and TotalLines: the head of every document with lines. The totals are the
// two columns of the statement's first row, "0" each when it has none.
void AddDocumentHead(xml::Element root, const std::string& company, const std::string& wareHouse,
                     const std::string& totalsSql, const char* qtyColumn, const char* linesColumn);

// The recipient of a shipment: Name, PostCode and Phone where the row has them (zip, tel), Mobile, State,
// City, District and Address (tel, province, city, town, adr, empty or not), and Invoice "N".
void AddRecipient(xml::Element root, const std::string& name, TDataSet& row);

// Items with one Item per line (goods code, name, count, and the price when there is one); nothing for no
// lines.
void AddItems(xml::Element root, TDataSet& lines);

}  // namespace ttx
