// Stock-in bills: the arrival notice (SyncAsnInfo) or, for a sales return, the return notice (SyncRmaInfo),
// and the cancel of either.

#include <string>

#include "core/bills.h"
#include "core/prompt.h"
#include "ht/wmsimpl.h"
#include "platform/text/text.h"
#include "platform/xml/xml.h"

namespace ht {
namespace {

// The customer who sends a sales return back, from the return's row; all empty when there is none.
struct TReturnSender {
    std::string TradeID2, SndTo, zip, Tel, Province, City, Town, Adr;
};

// Copies the return's fields into plain strings, so the result stays usable after the query ends
// with this function.
TReturnSender LoadReturnSender(const std::string& operationId) {
    TReturnSender sender;
    // An OperationID that is no number names no return.
    if (!text::IsDecimalNumber(operationId)) return sender;
    // The id is joined to the SQL without quotes, so the statement depends on the number check
    // above: text such as R12 would be read as a column name.
    core::TQuery query(
        "select TradeID2, SndTo, Tel, Province, City, Town, Adr, zip from G_SellBack_List where TradeID=" +
        operationId);
    TDataSet& row = query.DataSet();
    if (row.IsEmpty()) return sender;
    sender.TradeID2 = core::FieldText(row, "TradeID2");
    sender.SndTo = core::FieldText(row, "SndTo");
    sender.zip = core::FieldText(row, "zip");
    sender.Tel = core::FieldText(row, "Tel");
    sender.Province = core::FieldText(row, "Province");
    sender.City = core::FieldText(row, "City");
    sender.Town = core::FieldText(row, "Town");
    sender.Adr = core::FieldText(row, "Adr");
    return sender;
}

// A sender or recipient always carries a name.
std::string NameOrNone(const std::string& name) { return name.empty() ? "无" : name; }

// HT writes the number caption without a blank.
constexpr core::TCancelRefusal kCancelRefusal{"单号:", "在WMS系统中已收货，不能取消"};

}  // namespace

// The posted check reads a field of the row, so it must follow the check for a missing bill; every
// refusal returns false before anything is sent. The select list has to cover each column that
// BuildAsnXml and BuildRmaXml read from the header by name.
bool TWMSImpl::SubmitStockIn(std::int32_t stockInId) {
    EnsureDebugFlag();
    const std::string id = text::IntToStr(stockInId);
    // Only a purchase receipt's OperationID names a purchase order; other kinds name other records.
    core::TQuery headerQuery(
        "select a.bWmsPost, a.BillID, a.StockINID, a.theCause, a.OperationID, a.Remark, a.regDate, "
        "a.LogisticID, a.WareHouseID, a.ProviderID, b.name, b.LinkMan, b.tel as LinkTel, d.ProviderName, "
        "d.zip, "
        "d.tel, d.province, d.city, d.town, d.adr, d.email, e.RcvDate from G_Stock_StockIN a "
        "left outer join G_Cfg_LogisticList b on a.LogisticID = b.LogisticID "
        "left outer join G_Cfg_ProviderList d on a.ProviderID = d.ProviderID "
        "left outer join G_Purchase_Order e on a.OperationID = e.OrderID and a.theCause = " +
        core::QuotedStr(core::kPurchaseReceipt) + " where a.StockINID=" + id);
    TDataSet& header = headerQuery.DataSet();
    if (core::RefuseIfMissing(header, "入库单")) return false;
    if (core::RefuseIfPosted(header, "入库单号: ", "BillID")) return false;

    // BillID in the detail table holds the numeric StockINID, not the bill number that the header
    // calls BillID. The left join keeps a line whose goods have no G_Wms_HT_GoodsInfo row, so
    // RefuseMissingGoods gets to see it; an inner join would drop the line and the notice would go
    // out short.
    core::TQuery lineQuery(
        "select a.GoodsID, a.GoodsCount, a.Price, b.skuCode, b.name, b.barCode from G_Stock_StockINDetail a "
        "left outer join G_Wms_HT_GoodsInfo b on a.GoodsID = b.GoodsID and a.SpecID = b.SpecID "
        "where a.BillID=" +
        id);
    TDataSet& lines = lineQuery.DataSet();
    if (RefuseMissingGoods(lines)) return false;

    // The lambda borrows header and lines by reference; both queries live in this frame until
    // SendAndMark has returned.
    return core::SendAndMark([&] { return SendStockIn(header, lines, core::StockInCause(header)); },
                             core::kStockIns, stockInId, core::kPosted, core::FieldText(header, "BillID"));
}

// One flag picks both the request kind and the document, so routing and XML root cannot disagree.
// StockINID travels as the message id, and SendStockInCancel uses the same id for the bill.
bool TWMSImpl::SendStockIn(TDataSet& header, TDataSet& lines, const core::TBillCause& cause) {
    const bool isReturn = cause == core::TBillCause::ReturnReceipt;
    return Link.Send(isReturn ? request::SubmitReturn : request::SubmitStockIn,
                     {isReturn ? BuildRmaXml(header, lines) : BuildAsnXml(header, lines, cause),
                      core::FieldText(header, "StockINID")},
                     IsDebug);
}

// Sends two identifiers: asnCode is the bill number, by which the pushed state is later looked up,
// and extTradeId is the row id. A bill with BillID RK0057 and StockINID 57 sends RK0057 and 57.
std::string TWMSImpl::BuildAsnXml(TDataSet& header, TDataSet& lines, const core::TBillCause& cause) {
    xml::Document doc("SyncAsnInfo");
    xml::Element root = doc.Root();
    root.AddChild("customerCode", Link.Settings().WMSHTCUSTOMERID);
    root.AddChild("warehouseCode", Link.Settings().WMSHTWAREHOUSEID);
    root.AddChild("asnCode", core::FieldText(header, "BillID"));
    root.AddChild("actionType", "ADD");
    root.AddChild("extTradeId", core::FieldText(header, "StockINID"));
    // A sales return never comes here: it goes as a return notice.
    root.AddChild("extOrderType", core::ReceiptWord(cause));
    // RcvDate comes from the purchase order join, so it is null for any cause but a purchase
    // receipt. The element is written all the same.
    root.AddChild("earliestArrivalTime", DocumentTime(core::FieldText(header, "RcvDate")));
    xml::AddIfAny(root, "note", text::Trim(core::FieldText(header, "Remark")));

    xml::Element sender = root.AddChild("sender");
    // Trimming comes first, so a name made only of blanks counts as empty and gives the
    // placeholder.
    sender.AddChild("name", NameOrNone(text::Trim(core::FieldText(header, "ProviderName"))));
    xml::AddIfAny(sender, "postalCode", core::FieldText(header, "zip"));
    xml::AddIfAny(sender, "phoneNumber", core::FieldText(header, "tel"));
    xml::AddIfAny(sender, "province", core::FieldText(header, "province"));
    xml::AddIfAny(sender, "city", core::FieldText(header, "city"));
    xml::AddIfAny(sender, "district", core::FieldText(header, "town"));
    xml::AddIfAny(sender, "shippingAddress", text::Trim(core::FieldText(header, "adr")));
    xml::AddIfAny(sender, "email", core::FieldText(header, "email"));
    AddItems(root, lines, false);
    return LoggedDocument(doc, "入库单同步接口请求xml:");
}

// The sender is the customer from the return's row, not the provider joined to the header. When
// that row is not found, the name falls back to the placeholder and the notice is still built.
std::string TWMSImpl::BuildRmaXml(TDataSet& header, TDataSet& lines) {
    const TReturnSender from = LoadReturnSender(core::FieldText(header, "OperationID"));
    xml::Document doc("SyncRmaInfo");
    xml::Element root = doc.Root();
    root.AddChild("customerCode", Link.Settings().WMSHTCUSTOMERID);
    root.AddChild("warehouseCode", Link.Settings().WMSHTWAREHOUSEID);
    root.AddChild("rmaCode", core::FieldText(header, "BillID"));
    root.AddChild("actionType", "ADD");
    // The arrival notice puts StockINID here; a return carries its own TradeID2 instead, and
    // StockINID goes along only as the message id.
    xml::AddIfAny(root, "extTradeId", from.TradeID2);
    root.AddChild("extOrderType", "销售退货");
    xml::AddIfAny(root, "note", text::Trim(core::FieldText(header, "Remark")));

    xml::Element sender = root.AddChild("sender");
    sender.AddChild("name", NameOrNone(from.SndTo));
    xml::AddIfAny(sender, "postalCode", from.zip);
    xml::AddIfAny(sender, "phoneNumber", from.Tel);
    xml::AddIfAny(sender, "province", from.Province);
    xml::AddIfAny(sender, "city", from.City);
    xml::AddIfAny(sender, "district", from.Town);
    xml::AddIfAny(sender, "shippingAddress", text::Trim(from.Adr));
    AddItems(root, lines, false);
    return LoggedDocument(doc, "销售退货入库单同步接口请求xml:");
}

// bWmsPost is not selected, so whether the bill was ever submitted plays no part in the cancel.
bool TWMSImpl::CancelStockIn(std::int32_t stockInId) {
    EnsureDebugFlag();
    core::TQuery billQuery(
        "select theCause, BillID, StockINID, CurStatus from G_Stock_StockIN Where StockINID=" +
        text::IntToStr(stockInId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty()) return false;
    if (core::RefuseCancelIfDone(bill, kCancelRefusal)) return false;
    const core::TBillCause cause = core::StockInCause(bill);
    if (cause.IsReversal()) return false;
    // Nothing is written back: a cancelled bill keeps bWmsPost, so it is not submitted again.
    return SendStockInCancel(bill, cause);
}

// Root, code element and bill number have to match what the submission wrote: a return with BillID
// TH12 is cancelled as rmaCode TH12 under SyncRmaInfo, as BuildRmaXml sent it.
bool TWMSImpl::SendStockInCancel(TDataSet& bill, const core::TBillCause& cause) {
    const bool isReturn = cause == core::TBillCause::ReturnReceipt;
    const std::string billId = core::FieldText(bill, "BillID");
    const std::string document =
        isReturn ? BuildCancelXml("SyncRmaInfo", "rmaCode", billId, "销售退货单取消请求xml: ")
                 : BuildCancelXml("SyncAsnInfo", "asnCode", billId, "入库单取消请求xml: ");
    return Link.Send(isReturn ? request::CancelReturn : request::CancelStockIn,
                     {document, core::FieldText(bill, "StockINID")}, IsDebug);
}

}  // namespace ht
