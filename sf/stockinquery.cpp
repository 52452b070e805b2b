// Stock-in bills: state and lines at the SF warehouse, and the receipt check of the client's audit.

#include "core/prompt.h"
#include "core/stockindetail.h"
#include "platform/text/text.h"
#include "sf/layouts.h"
#include "sf/protocol.h"
#include "sf/wmsimpl.h"

namespace sf {
namespace {

std::string StockInBillSql(std::int32_t stockInId) {
    return "select a.theCause, a.BillID, a.WareHouseID, b.WMSWarehouseCode from G_Stock_StockIN a "
           "left outer join G_Wms_SF_WareHouseList b on a.WareHouseID = b.WarehouseID where a.StockINID=" +
           text::IntToStr(stockInId);
}

const char* StockInStateWord(const std::string& status) {
    if (status == "00") return "未收货";
    if (status == "10") return "已收货";
    return "已取消";
}

}  // namespace

std::string TWMSImpl::BuildStockInQueryXml(const TDataSet& bill) {
    return BuildOrderNoXml("queryData", core::FieldText(bill, "BillID"), TOrderNo::IfSet,
                           core::FieldText(bill, "WMSWarehouseCode"), "入库单状态查询请求xml: ");
}

void TWMSImpl::ReadStockInResult(const pugi::xml_document& reply) {
    using Line = TStockInDetails;
    ReadBillReply<Line>(
        reply, {StockInORDERNO, StockInSTATUS, StockInWMSNO, "EXPECTEDQTY_EACH", &Line::EXPECTEDQTY_EACH,
                "RECEIVEDQTY_EACH", &Line::RECEIVEDQTY_EACH, StockInDetails});
}

bool TWMSImpl::SendStockInQuery(const TDataSet& bill, const core::TBillCause& cause) {
    return Link.Send(request::QueryStockIn(cause), BuildStockInQueryXml(bill), IsDebug,
                     [this](const core::TReply& reply) {
                         ClearStockInDetails();
                         ReadStockInResult(reply.Document);
                     });
}

core::TAuditCheck TWMSImpl::IsStockInReceived(const TDataSet& bill, const core::TBillCause& cause) {
    // A refusal is no answer to the audit, nor is a reply that cannot be read: the caller says the bill is
    // not received. A failed exchange has said all there is.
    bool received = false;
    const core::TOutcome outcome = Link.Ask(
        request::CheckStockIn(cause), BuildStockInQueryXml(bill), IsDebug,
        [&received](const core::TReply& reply) { received = reply.Contains("<STATUS>10</STATUS>"); });
    if (outcome == core::TOutcome::Failed) return core::TAuditCheck::Failed;
    return received ? core::TAuditCheck::Passed : core::TAuditCheck::NotYet;
}

void TWMSImpl::QueryStockInStatus(std::int32_t stockInId) {
    EnsureDebugFlag();
    // Nothing of an earlier bill may show in this bill's dialog.
    StockInORDERNO.clear();
    StockInWMSNO.clear();
    StockInSTATUS.clear();
    ClearStockInDetails();

    core::TQuery billQuery(StockInBillSql(stockInId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty() || core::RefuseIfUnmapped(bill, kUnmappedWarehouse)) return;
    const core::TBillCause cause = core::StockInCause(bill);
    if (!SendStockInQuery(bill, cause)) return;

    const core::TResultLayout& layout = StockInLayout();
    core::ShowStockInDetail(layout,
                            {.caption = layout.CaptionFor(cause),
                             .values = {StockInWMSNO, StockInORDERNO, StockInStateWord(StockInSTATUS)},
                             .lines = StockInLines(StockInDetails)});
}

bool TWMSImpl::CheckStockInAudit(std::int32_t stockInId) {
    EnsureDebugFlag();
    core::TQuery billQuery(StockInBillSql(stockInId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty()) return false;
    const core::TBillCause cause = core::StockInCause(bill);
    // A stock count is the client's own business: the warehouse is not asked.
    if (cause == core::TBillCause::StockCount) return true;
    if (core::RefuseIfUnmapped(bill, kUnmappedWarehouse)) return false;
    const core::TAuditCheck check = IsStockInReceived(bill, cause);
    if (check == core::TAuditCheck::NotYet) core::ShowPrompt("顺丰WMS系统中入库单还未收货");
    return check == core::TAuditCheck::Passed;
}

}  // namespace sf
