// Stock-out bills: the ShipmentRequest that hands a bill to the warehouse and the ShipmentCancelRequest that
// withdraws it. A sales delivery belongs to its sales order, which goes through the order operations.

#include <string>

#include "core/bills.h"
#include "core/prompt.h"
#include "platform/text/text.h"
#include "ttx/wmsimpl.h"

namespace ttx {
namespace {

// TTX writes this one with a narrow comma.
constexpr core::TCancelRefusal kCancelRefusal{"单号: ", "在WMS系统中已出库,不能取消"};

// Any cause without a word of its own falls to the last return. A sales delivery does not get this
// far, since SubmitStockOut turns it away first.
const char* ShipmentType(const core::TBillCause& cause) {
    if (cause == core::TBillCause::PurchaseReturn) return core::kPurchaseReturn;
    if (cause == core::TBillCause::TransferStockOut) return core::kTransferStockOut;
    return "其它出库";
}

}  // namespace

// One query supplies both the checks and the document, so the row stays in use until SendStockOut
// has built the XML from it. The bill is sent only when it is not a sales delivery, is not yet
// posted, and has a mapped warehouse and complete goods.
bool TWMSImpl::SubmitStockOut(std::int32_t stockOutId) {
    EnsureDebugFlag();
    const std::string id = text::IntToStr(stockOutId);
    // The carrier and the recipient are those of the purchase return the bill was made for, if any.
    core::TQuery query(
        "select a.theCause, a.bWmsPost, a.StockOutID, a.BillID, a.WarehouseID, c.WMSlogisticsProviderCode, "
        "c.LogisticID, d.name, e.WMSWarehouseCode, f.ProviderName, f.zip, f.tel, f.province, f.city, f.town, "
        "f.adr from G_Stock_StockOut a left outer join G_Purchase_Return b on b.OrderID = a.OperationID "
        "left outer join G_Wms_TTX_LogisticInfo c on c.LogisticID = b.LogisticID "
        "left outer join G_Cfg_LogisticList d on d.LogisticID = c.LogisticID "
        "left outer join G_Wms_TTX_WareHouseList e on e.WareHouseID = a.WareHouseID "
        "left outer join G_Cfg_ProviderList f on f.ProviderID = b.ProviderID where a.StockOutID=" +
        id);
    // For a bill without a matching purchase return, the left joins leave the carrier and provider
    // columns null but keep the row.
    TDataSet& bill = query.DataSet();
    if (core::RefuseIfMissing(bill, "出库单")) return false;
    const core::TBillCause cause = core::StockOutCause(bill);
    // Returns without a prompt. CancelStockOut answers true for the same cause, so the two results
    // must not be read alike.
    if (cause == core::TBillCause::SalesStockOut) return false;
    if (core::RefuseIfPosted(bill, "出库单号: ", "BillID")) return false;
    // Only the warehouse mapping is required. A missing carrier is accepted, and BuildStockOutXml
    // then leaves the Carrier element out.
    if (core::RefuseIfUnmapped(bill, kUnmappedWarehouse)) return false;
    const std::string wareHouse = core::FieldText(bill, "WMSWarehouseCode");
    core::TQuery goods(GoodsLinesSql(kStockOutLines, Link.Settings().sOwnerCode, wareHouse, id));
    if (RefuseMissingGoods(goods.DataSet())) return false;
    // The lambda holds references to bill, goods and cause, so the queries behind them have to
    // stay alive until the call returns.
    return core::SendAndMark([&] { return SendStockOut(bill, goods.DataSet(), cause); }, core::kStockOuts,
                             stockOutId, core::kPosted, core::FieldText(bill, "BillID"));
}

// Sends the cancel without SendAndMark, so no mark is written for the bill. True covers both a
// successful send and a sales delivery, which has nothing to withdraw here.
bool TWMSImpl::CancelStockOut(std::int32_t stockOutId) {
    EnsureDebugFlag();
    core::TQuery query(
        "select a.CurStatus, a.theCause, a.BillID, a.WareHouseID, b.WMSWarehouseCode from G_Stock_StockOut a "
        "left outer join G_Wms_TTX_WareHouseList b on a.WareHouseID = b.WareHouseID where a.StockOutID=" +
        text::IntToStr(stockOutId));
    TDataSet& bill = query.DataSet();
    if (bill.IsEmpty()) return false;
    // Tested before the status and the warehouse, so a sales delivery passes even if it has
    // already left or its warehouse is unmapped.
    if (core::StockOutCause(bill) == core::TBillCause::SalesStockOut) return true;
    // Uses this file's own refusal text and needs CurStatus from the select above.
    if (core::RefuseCancelIfDone(bill, kCancelRefusal)) return false;
    if (core::RefuseIfUnmapped(bill, kUnmappedWarehouse)) return false;
    // bWmsPost keeps its value, whatever the service answers.
    return SendStockOutCancel(bill);
}

// The XML is built before Send is entered, so an exception while building means that nothing is
// posted.
bool TWMSImpl::SendStockOut(TDataSet& bill, TDataSet& lines, const core::TBillCause& cause) {
    return Link.Send(request::StockOut, BuildStockOutXml(bill, lines, cause), IsDebug);
}

bool TWMSImpl::SendStockOutCancel(TDataSet& bill) {
    return Link.Send(request::StockOutCancel, BuildStockOutCancelXml(bill), IsDebug);
}

// Expects the row selected by SubmitStockOut, with the carrier, provider and address columns; the
// shorter row of CancelStockOut would not do.
std::string TWMSImpl::BuildStockOutXml(TDataSet& bill, TDataSet& lines, const core::TBillCause& cause) {
    xml::Document doc("ShipmentRequest");
    xml::Element root = doc.Root();
    // The totals are computed by their own statement and not from the lines passed in. The detail
    // table's BillID is compared with StockOutID: lines of 2, 4 and 4 give TotalQty 10 and
    // TotalLines 3.
    AddDocumentHead(
        root, Link.Settings().sOwnerCode, core::FieldText(bill, "WMSWarehouseCode"),
        "select sum(GoodsCount) as TotalQty, count(RecID) as TotalLines from G_Stock_StockOutDetail "
        "where BillID=" +
            core::FieldText(bill, "StockOutID"),
        "TotalQty", "TotalLines");
    root.AddChild("ShipmentId", core::FieldText(bill, "BillID"));
    // Written even though it is empty, whereas a sales order writes this element only when it has
    // a value.
    root.AddChild("TorderCode", "");
    root.AddChild("ShipmentType", ShipmentType(cause));
    xml::AddIfAny(root, "Carrier", core::FieldText(bill, "WMSlogisticsProviderCode"));
    // The name is passed separately because its column differs by document: ProviderName here,
    // sndto for a sales order. The other recipient data comes from the row.
    AddRecipient(root, core::FieldText(bill, "ProviderName"), bill);
    AddItems(root, lines);
    return LoggedDocument(doc, "出库单同步接口请求xml:");
}

// Carries the same bill number that BuildStockOutXml sent as ShipmentId; StockOutID is not part of
// the message.
std::string TWMSImpl::BuildStockOutCancelXml(TDataSet& bill) {
    return BuildCancelXml("ShipmentCancelRequest", "ShipmentId", core::FieldText(bill, "BillID"),
                          core::FieldText(bill, "WMSWarehouseCode"), "出库单取消请求xml: ");
}

}  // namespace ttx
