// Stock-out bills: the shipment notice (SyncSalesOrderInfo, order type "WDO") and its cancel. A sales
// stock-out belongs to a sales order, which goes to the service as an order of its own.

#include <string>

#include "core/bills.h"
#include "core/prompt.h"
#include "ht/wmsimpl.h"
#include "platform/text/text.h"
#include "platform/xml/xml.h"

namespace ht {
namespace {

// HT writes the number caption without a blank.
constexpr core::TCancelRefusal kCancelRefusal{"单号:", "在WMS系统中已出库，不能取消"};

}  // namespace

// Takes the same course as SubmitStockIn. The provider is reached through the purchase return, so
// a bill of another cause has null provider columns, and BuildStockOutXml has to cope with a
// recipient without an address.
bool TWMSImpl::SubmitStockOut(std::int32_t stockOutId) {
    EnsureDebugFlag();
    const std::string id = text::IntToStr(stockOutId);
    // Only a purchase return's OperationID names a purchase return; other kinds name other records.
    core::TQuery headerQuery(
        "select a.bWmsPost, a.sDate, a.theCause, a.BillID, a.StockOutID, a.GoodsTotal, a.Remark, "
        "b.ProviderID, "
        "b.ProviderName, b.zip, b.Tel, b.Province, b.City, b.town, b.adr, b.email from G_Stock_StockOut a "
        "left outer join G_Purchase_Return c on a.OperationID = c.OrderID and a.theCause = " +
        core::QuotedStr(core::kPurchaseReturn) +
        " left outer join G_Cfg_ProviderList b on b.ProviderID = c.ProviderID where a.StockOutID=" + id);
    TDataSet& header = headerQuery.DataSet();
    if (core::RefuseIfMissing(header, "出库单")) return false;
    if (core::RefuseIfPosted(header, "出库单号: ", "BillID")) return false;

    // Here too BillID holds the numeric bill id, and the left join leaves goods without a mapping
    // in the result, with a null skuCode.
    core::TQuery lineQuery(
        "select a.GoodsID, a.GoodsCount, a.Price, b.skuCode, b.name, b.barCode from G_Stock_StockOutDetail a "
        "left outer join G_Wms_HT_GoodsInfo b on a.GoodsID = b.GoodsID and a.SpecID = b.SpecID "
        "where a.BillID=" +
        id);
    TDataSet& lines = lineQuery.DataSet();
    // Tested before the goods check, so a sales stock-out ends here without its goods being looked
    // at. They reach the service with the order that SubmitTrade sends, and a notice from here
    // would announce them a second time.
    if (core::StockOutCause(header) == core::TBillCause::SalesStockOut) return false;
    if (RefuseMissingGoods(lines)) return false;

    return core::SendAndMark([&] { return SendStockOut(header, lines); }, core::kStockOuts, stockOutId,
                             core::kPosted, core::FieldText(header, "BillID"));
}

// StockOutID is the message id, as it is in SendStockOutCancel.
bool TWMSImpl::SendStockOut(TDataSet& header, TDataSet& lines) {
    return Link.Send(request::SubmitStockOut,
                     {BuildStockOutXml(header, lines), core::FieldText(header, "StockOutID")}, IsDebug);
}

// Shares its root with BuildTradeXml; orderType tells the two apart, WDO here and NORMAL there.
// The bill number goes out as orderCode, by which the status query and the audit check later find
// the pushed state.
std::string TWMSImpl::BuildStockOutXml(TDataSet& header, TDataSet& lines) {
    xml::Document doc("SyncSalesOrderInfo");
    xml::Element root = doc.Root();
    root.AddChild("customerCode", Link.Settings().WMSHTCUSTOMERID);
    root.AddChild("warehouseCode", Link.Settings().WMSHTWAREHOUSEID);
    root.AddChild("orderCode", core::FieldText(header, "BillID"));
    root.AddChild("actionType", "ADD");
    root.AddChild("extTradeId", core::FieldText(header, "StockOutID"));
    root.AddChild("orderType", "WDO");
    root.AddChild("extOrderType", "NORMAL");
    root.AddChild("orderTime", DocumentTime(core::FieldText(header, "sDate")));
    // The one total fills both elements, with no discount element between them: 120 goes out as
    // total 120 and actual 120. An empty field leaves both out, while a total of 0 is still text
    // and is sent.
    if (!core::FieldText(header, "GoodsTotal").empty()) {
        root.AddChild("totalAmount", Amount(header, "GoodsTotal"));
        root.AddChild("actualAmount", Amount(header, "GoodsTotal"));
    }
    xml::AddIfAny(root, "note", text::Trim(core::FieldText(header, "Remark")));

    xml::Element recipient = root.AddChild("recipient");
    // Without a provider there is no name to send, and the placeholder keeps the element filled.
    const std::string name = text::Trim(core::FieldText(header, "ProviderName"));
    recipient.AddChild("name", name.empty() ? "无" : name);
    xml::AddIfAny(recipient, "postalCode", core::FieldText(header, "zip"));
    xml::AddIfAny(recipient, "phoneNumber", core::FieldText(header, "Tel"));
    xml::AddIfAny(recipient, "province", core::FieldText(header, "Province"));
    xml::AddIfAny(recipient, "city", core::FieldText(header, "City"));
    xml::AddIfAny(recipient, "district", core::FieldText(header, "town"));
    xml::AddIfAny(recipient, "shippingAddress", text::Trim(core::FieldText(header, "adr")));
    AddItems(root, lines, true);
    return LoggedDocument(doc, "出库单申请请求xml: ");
}

// True means either that there was nothing to withdraw or that the service accepted the cancel; a
// missing bill or one already done gives false.
bool TWMSImpl::CancelStockOut(std::int32_t stockOutId) {
    EnsureDebugFlag();
    core::TQuery billQuery(
        "select theCause, BillID, StockOutID, CurStatus from G_Stock_StockOut Where StockOutID=" +
        text::IntToStr(stockOutId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty()) return false;
    if (core::RefuseCancelIfDone(bill, kCancelRefusal)) return false;
    // Sales stock-outs and reversals were never sent as stock-out notices: nothing to withdraw.
    const core::TBillCause cause = core::StockOutCause(bill);
    // The notice of a sales stock-out's order is withdrawn by CancelTrade, so success is reported
    // here without a request.
    if (cause == core::TBillCause::SalesStockOut || cause.IsReversal()) return true;
    // Nothing is written back: the bill keeps bWmsPost whatever the service answers.
    return SendStockOutCancel(bill);
}

// Root, code element and BillID are those BuildStockOutXml wrote, so the cancel names the bill the
// way its submission did.
bool TWMSImpl::SendStockOutCancel(TDataSet& bill) {
    return Link.Send(request::CancelStockOut,
                     {BuildCancelXml("SyncSalesOrderInfo", "orderCode", core::FieldText(bill, "BillID"),
                                     "出库单取消请求xml: "),
                      core::FieldText(bill, "StockOutID")},
                     IsDebug);
}

}  // namespace ht
