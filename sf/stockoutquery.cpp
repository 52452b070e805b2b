// Stock-out bills: state and lines at the SF warehouse, and the shipment check of the client's audit.

#include "core/prompt.h"
#include "core/stockoutdetail.h"
#include "platform/text/text.h"
#include "sf/layouts.h"
#include "sf/protocol.h"
#include "sf/wmsimpl.h"

namespace sf {
namespace {

const char* StockOutStateWord(const std::string& status) {
    if (status == "00") return "未出库";
    if (status == "10") return "已出库";
    if (status == "88") return "已冻结";
    return "已取消";
}

}  // namespace

std::string TWMSImpl::BuildStockOutQueryXml(const TDataSet& bill) {
    return BuildOrderNoXml("queryData", core::FieldText(bill, "BillID"), TOrderNo::Always,
                           core::FieldText(bill, "WMSWarehouseCode"), "出库单状态查询请求xml: ");
}

void TWMSImpl::ReadStockOutResult(const pugi::xml_document& reply) {
    using Line = TStockOutDetails;
    ReadBillReply<Line>(
        reply, {StockOutORDERNO, StockOutSTATUS, StockOutWMSNO, "QTYORDERED_EACH", &Line::QTYORDERED_EACH,
                "QTYSHIPPED_EACH", &Line::QTYSHIPPED_EACH, StockOutDetails});
}

// A sales stock-out is asked for by its sales order.
bool TWMSImpl::SendStockOutQuery(const TDataSet& bill, const core::TBillCause& cause) {
    std::string document =
        cause == core::TBillCause::SalesStockOut ? BuildTradeQueryXml(bill) : BuildStockOutQueryXml(bill);
    return Link.Send(request::QueryStockOut(cause), document, IsDebug, [this](const core::TReply& reply) {
        ClearStockOutDetails();
        ReadStockOutResult(reply.Document);
    });
}

core::TAuditCheck TWMSImpl::IsStockOutDelivered(const TDataSet& bill, const core::TBillCause& cause) {
    // A refusal is no answer to the audit, nor is a reply that cannot be read: the caller says the bill is
    // not shipped. A failed exchange has said all there is.
    bool shipped = false;
    const core::TOutcome outcome =
        Link.Ask(request::CheckStockOut(cause), BuildStockOutQueryXml(bill), IsDebug,
                 [&shipped](const core::TReply& reply) { shipped = reply.Contains("<STATUS>10</STATUS>"); });
    if (outcome == core::TOutcome::Failed) return core::TAuditCheck::Failed;
    return shipped ? core::TAuditCheck::Passed : core::TAuditCheck::NotYet;
}

void TWMSImpl::QueryStockOutStatus(std::int32_t stockOutId) {
    EnsureDebugFlag();
    // Nothing of an earlier bill may show in this bill's dialog.
    StockOutORDERNO.clear();
    StockOutWMSNO.clear();
    StockOutSTATUS.clear();
    ClearStockOutDetails();

    core::TQuery billQuery(
        "select a.theCause, a.BillID, a.WareHouseID, a.operationid, b.WMSWarehouseCode, c.TradeNo "
        "from G_Stock_StockOut a left outer join G_Wms_SF_WareHouseList b on a.WareHouseID = b.WarehouseID "
        "left outer join G_Trade_TradeList c on a.operationid = c.tradeid where a.StockOutID=" +
        text::IntToStr(stockOutId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty() || core::RefuseIfUnmapped(bill, kUnmappedWarehouse)) return;
    const core::TBillCause cause = core::StockOutCause(bill);
    if (!SendStockOutQuery(bill, cause)) return;

    const core::TResultLayout& layout = StockOutLayout();
    core::ShowStockOutDetail(layout,
                             {.caption = layout.CaptionFor(cause),
                              .values = {StockOutWMSNO, StockOutORDERNO, StockOutStateWord(StockOutSTATUS)},
                              .lines = StockOutLines(StockOutDetails)});
}

bool TWMSImpl::CheckStockOutAudit(std::int32_t stockOutId) {
    EnsureDebugFlag();
    core::TQuery billQuery(
        "select a.theCause, a.BillID, a.WareHouseID, b.WMSWarehouseCode from G_Stock_StockOut a "
        "left outer join G_Wms_SF_WareHouseList b on a.WareHouseID = b.WarehouseID where a.StockOutID=" +
        text::IntToStr(stockOutId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty() || core::RefuseIfUnmapped(bill, kUnmappedWarehouse)) return false;
    const core::TBillCause cause = core::StockOutCause(bill);
    // A sales stock-out ships as its sales order: the bill itself is not asked about.
    if (cause == core::TBillCause::SalesStockOut) return true;
    const core::TAuditCheck check = IsStockOutDelivered(bill, cause);
    if (check == core::TAuditCheck::NotYet) core::ShowPrompt("顺丰WMS系统中出库单还未出库");
    return check == core::TAuditCheck::Passed;
}

}  // namespace sf
