// Stock-in bills: the WmsStockInNotice that submits a bill and the WmsInstoreCancelNotice that cancels it.

#include <string>

#include "core/bills.h"
#include "core/prompt.h"
#include "ems/protocol.h"
#include "ems/wmsimpl.h"
#include "platform/text/text.h"
#include "platform/xml/xml.h"

namespace ems {
namespace {

// What a stock-in bill's cause decides besides the name sent (core::ReceiptWord): the order type looked up,
// whether the bill names a carrier, and where the bill row's sender columns come from.
struct TStockInKind {
    core::TBillCause::TKind Cause;  // Other for every other kind
    const char* OrderTypeName;
    bool NeedsCarrier;
    const char* Columns;  // sale_order_id, sender_code, sender_name, sender_contact, sender_phone
    // Each non-empty join ends in a blank because BillRowSql puts the next join straight behind
    // it. The aliases a, b, f and g belong to BillRowSql, so these joins keep to c, d and e.
    const char* Joins;
    // An SQL expression, not a value: the quoted empty string gives an empty RcvDate, which
    // ArrivalTime turns into the current time.
    const char* RcvDate;
};

// The row for Other must stay fourth, because StockInKind falls back to it by index. A row
// inserted before it means changing that index too.
constexpr TStockInKind kStockInKinds[] = {
    {core::TBillCause::PurchaseReceipt, "采购入库", true,
     "'' as sale_order_id, a.ProviderID as sender_code, d.ProviderName as sender_name, "
     "d.LinkMan as sender_contact, d.Tel as sender_phone",
     "left outer join G_Cfg_ProviderList d on a.ProviderID = d.ProviderID "
     "left outer join G_Purchase_Order e on a.OperationID = e.OrderID ",
     "e.RcvDate"},
    {core::TBillCause::ReturnReceipt, "退货入库", true,
     "d.TradeNo as sale_order_id, c.CustomerID as sender_code, c.TradeNick as sender_name, "
     "c.SndTo as sender_contact, c.tel as sender_phone",
     "left outer join G_SellBack_List c on a.OperationID = c.TradeID "
     "left outer join G_Trade_TradeList d on c.TradeID2 = d.TradeID ",
     "''"},
    {core::TBillCause::TransferReceipt, "其它入库", false,
     "'' as sale_order_id, c.WareHouseOut as sender_code, '' as sender_name, '' as sender_contact, "
     "'' as sender_phone",
     "left outer join G_Stock_StockDB c on a.OperationID = c.BillID ", "''"},
    {core::TBillCause::Other, "其它入库", false,
     "'' as sale_order_id, '' as sender_code, '' as sender_name, '' as sender_contact, '' as sender_phone",
     "", "''"},
};

// The reference points into the constant table and stays valid for the whole run. A stock-count
// cause, for example, matches none of the first three rows and gets the fourth.
const TStockInKind& StockInKind(const core::TBillCause& cause) {
    for (const TStockInKind& kind : kStockInKinds)
        if (cause == kind.Cause) return kind;
    return kStockInKinds[3];
}

// The bill's WareHouseID is what the refusal of an unmapped warehouse names.
std::string BillRowSql(const TStockInKind& kind, const std::string& id) {
    // The joins are all left outer joins, so a bill without a carrier, sender or warehouse mapping
    // still yields its row, and SubmitStockIn can refuse it by name. The id is the text of an
    // integer and needs no quotes.
    return std::string("select a.BillID, a.StockINID, ") + kind.Columns +
           ", a.theCause, a.OperationID, a.Remark, a.regDate, a.LogisticID, f.WMSlogisticsProviderCode, "
           "b.name as LogisticName, " +
           kind.RcvDate +
           " as RcvDate, a.WareHouseID, g.WMSWarehouseCode from G_Stock_StockIN a "
           "left outer join G_Cfg_LogisticList b on a.LogisticID = b.LogisticID " +
           kind.Joins +
           "left outer join G_Wms_EMS_LogisticInfo f on a.LogisticID = f.LogisticID "
           "left outer join G_Wms_EMS_WareHouseList g on a.WareHouseID = g.WareHouseID "
           "where a.StockINID=" +
           id;
}

// The expected arrival: RcvDate again as "yyyy-MM-dd hh:mm:ss", the current time when it is empty or cannot
// be read.
std::string ArrivalTime(const std::string& rcvDate) {
    text::TDateTime value = 0;
    if (rcvDate.empty() || !text::TryParseDateTime(rcvDate, value)) value = text::Now();
    // In this format "nn" is the minutes and "mm" the month; swapping them would send a wrong time
    // without any error.
    return text::FormatDateTime("yyyy-mm-dd hh:nn:ss", value);
}

}  // namespace

// Works in two steps: a small header query settles whether the bill exists, is already posted and
// what its cause is, and only then can the full query be built, since its columns and joins depend
// on the cause. Each refusal returns before anything is sent or marked.
bool TWMSImpl::SubmitStockIn(std::int32_t stockInId) {
    EnsureDebugFlag();
    const std::string id = text::IntToStr(stockInId);
    core::TQuery headerQuery(
        "select bWmsPost, BillID, StockINID, theCause, OperationID, WareHouseID from G_Stock_StockIN "
        "where StockINID=" +
        id);
    TDataSet& header = headerQuery.DataSet();
    if (core::RefuseIfMissing(header, "入库单")) return false;
    if (core::RefuseIfPosted(header, "入库单号: ", "BillID")) return false;

    const core::TBillCause cause = core::StockInCause(header);
    const TStockInKind& kind = StockInKind(cause);
    core::TQuery billQuery(BillRowSql(kind, id));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty()) return false;
    if (core::RefuseIfUnmapped(bill, kUnmappedWarehouse)) return false;
    // Transfer and other receipts may go without a carrier; for them AddIfAny leaves the empty
    // carrier elements out.
    if (kind.NeedsCarrier && core::RefuseIfUnmapped(bill, kUnmappedCarrier)) return false;

    // The BillID of the detail table holds the header's StockINID, not the header's own BillID,
    // which is the number sent as asn_id.
    core::TQuery linesQuery(
        "select a.GoodsID, a.GoodsCount, a.Price, a.Unit, b.sku_code, b.Goodsname, b.barcode "
        "from G_Stock_StockINDetail a left outer join V_WMS_EMSGoodsBarCode b "
        "on a.GoodsID = b.GoodsID and a.SpecID = b.SpecID where a.BillID=" +
        id);
    // The lambda holds bill, linesQuery and cause by reference, so it may run only while this call
    // is active.
    return core::SendAndMark([&] { return PostStockIn(bill, linesQuery.DataSet(), cause); }, core::kStockIns,
                             stockInId, core::kPosted, core::FieldText(bill, "BillID"));
}

// The checks run from the bill's existence through its state to its warehouse mapping, and a
// reversal ends with false without a post. The result is that of the post itself: unlike the
// submit, no SendAndMark follows, so the posted mark is not touched here.
bool TWMSImpl::CancelStockIn(std::int32_t stockInId) {
    EnsureDebugFlag();
    core::TQuery billQuery(
        "select a.CurStatus, a.theCause, a.BillID, a.StockINID, a.WareHouseID, b.WMSWarehouseCode "
        "from G_Stock_StockIN a left outer join G_Wms_EMS_WareHouseList b on a.WareHouseID = b.WareHouseID "
        "where a.StockINID=" +
        text::IntToStr(stockInId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty()) return false;
    if (core::RefuseCancelIfDone(bill, core::kReceivedRefusal)) return false;
    if (core::RefuseIfUnmapped(bill, kUnmappedWarehouse)) return false;
    if (core::StockInCause(bill).IsReversal()) return false;
    return PostStockInCancel(bill);
}

bool TWMSImpl::PostStockIn(TDataSet& bill, TDataSet& lines, const core::TBillCause& cause) {
    return Link.Send(request::StockIn, BuildStockInXml(bill, lines, cause), IsDebug);
}

bool TWMSImpl::PostStockInCancel(TDataSet& bill) {
    return Link.Send(request::StockInCancel, BuildStockInCancelXml(bill), IsDebug);
}

// Fills the document in the order of the calls, head elements first and the goods last. Values
// added with AddChild are present even when empty, while those added with AddIfAny disappear. The
// kind is looked up again from the cause and is the same row that shaped the bill query, so the
// sender columns read here exist under these names for every kind.
std::string TWMSImpl::BuildStockInXml(TDataSet& bill, TDataSet& lines, const core::TBillCause& cause) {
    auto field = [&bill](const char* name) { return core::FieldText(bill, name); };
    const TStockInKind& kind = StockInKind(cause);
    xml::Document doc("RequestASN");
    xml::Element root = doc.Root();
    root.AddChild("warehouse_code", field("WMSWarehouseCode"));
    root.AddChild("owner_code", Link.Settings().WMSEMSOwnerCode);
    root.AddChild("asn_id", field("BillID"));
    // The code is looked up by the table's order type, but the name sent next is the receipt word
    // of the cause, so the two may differ in wording.
    root.AddChild("order_type_code", GetOrderTypeCode(kind.OrderTypeName, "1"));
    root.AddChild("order_type_name", core::ReceiptWord(cause));
    AddIfAny(root, bill,
             {{"sale_order_id", "sale_order_id"},
              {"sender_code", "sender_code"},
              {"sender_name", "sender_name"},
              {"sender_contact", "sender_contact"},
              {"sender_phone", "sender_phone"},
              {"LogisticProviderId", "WMSlogisticsProviderCode"},
              {"LogisticProviderName", "LogisticName"}});
    root.AddChild("send_time", text::FormatDateTime("yyyy-mm-dd hh:nn:ss", text::Now()));
    root.AddChild("pre_arrive_time", ArrivalTime(field("RcvDate")));
    xml::AddIfAny(root, "remark", field("Remark"));
    // Counts in a query of its own, keyed by StockINID like the goods lines.
    AddCounts(root,
              "select sum(GoodsCount) as totalcount, count(RecID) as skucount from G_Stock_StockINDetail "
              "where BillID=" +
                  field("StockINID"));

    // A bill without lines gets no details element at all, rather than an empty one.
    if (!lines.IsEmpty()) {
        xml::Element details = root.AddChild("details");
        for (lines.First(); !lines.Eof(); lines.Next()) {
            auto line = [&lines](const char* name) { return core::FieldText(lines, name); };
            xml::Element detail = details.AddChild("detail");
            detail.AddChild("sku_code", line("sku_code"));
            detail.AddChild("sku_name", line("Goodsname"));
            xml::AddIfAny(detail, "bar_code", line("barcode"));
            const std::string unit = line("Unit");
            // The unit is sent for every line, with a word for "none" in place of an empty one;
            // barcode and price are simply left out when empty.
            detail.AddChild("unit", unit.empty() ? std::string("无") : unit);
            xml::AddIfAny(detail, "purchase_price", line("Price"));
            detail.AddChild("plan_count", line("GoodsCount"));
        }
    }

    return LoggedDocument(doc, "入库单同步接口请求xml:");
}

std::string TWMSImpl::BuildStockInCancelXml(TDataSet& bill) {
    // The cancel names the bill by asn_id with the same BillID that BuildStockInXml sent, which
    // ties it to the submitted notice.
    return BuildCancelXml(core::FieldText(bill, "WMSWarehouseCode"), "asn_id",
                          core::FieldText(bill, "BillID"), "入库单取消请求xml: ");
}

}  // namespace ems
