// Stock-in states: the receipt confirmations the EMS service pushes into the client's tables, shown and
// checked before the client audits a bill.

#include <string>

#include "core/bills.h"
#include "core/prompt.h"
#include "core/query.h"
#include "core/stockindetail.h"
#include "ems/layouts.h"
#include "ems/wmsimpl.h"
#include "platform/text/text.h"

namespace ems {
namespace {

// Passed when a receipt confirmation exists for the bill and the client ran its host command for it; Failed
// when the client refused the command (its reply shown); NotYet without a confirmation.
core::TAuditCheck IsStockInReceived(TDataSet& bill) {
    const std::string billId = core::FieldText(bill, "BillID");
    const std::string stockInId = core::FieldText(bill, "StockINID");
    core::TQuery confirm("select asn_id from G_Wms_EMS_StockInConfirm where asn_id=" +
                         core::QuotedStr(billId));
    if (confirm.DataSet().IsEmpty()) {
        core::ShowPrompt("入库单号: " + billId + "暂无WMS入库单收货确认回传记录,需WMS系统推送数据");
        return core::TAuditCheck::NotYet;
    }
    // The client's refusal is the last word: the bill is confirmed received.
    return core::RunHostCommand("WMSEMSStockInCancel", stockInId) ? core::TAuditCheck::Passed
                                                                  : core::TAuditCheck::Failed;
}

}  // namespace

// The state and audit operations do not read the debug switch.

void TWMSImpl::QueryStockInStatus(std::int32_t stockInId) {
    core::TQuery billQuery("select theCause, BillID from G_Stock_StockIN where StockINID=" +
                           text::IntToStr(stockInId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty()) return;
    const core::TResultLayout& layout = StockInLayout();
    const std::string billId = core::QuotedStr(core::FieldText(bill, "BillID"));

    core::TQuery confirmQuery("select * from G_Wms_EMS_StockInConfirm where asn_id=" + billId);
    TDataSet& confirm = confirmQuery.DataSet();
    if (confirm.IsEmpty()) {
        core::ShowPrompt("WMS系统没有推送给Zembrin入库单收货确认记录,请确认!");
        return;
    }

    core::TResultContent content;
    content.caption = layout.CaptionFor(core::StockInCause(bill));
    content.values = {core::FieldText(confirm, "asn_id"), "已收货"};
    {
        core::TQuery linesQuery(
            "select a.*, b.GoodsName from G_Wms_EMS_StockInConfirm_Detail a "
            "left outer join V_WMS_EMSGoodsBarCode b on a.sku_code = b.sku_code where a.asn_id=" +
            billId);
        TDataSet& lines = linesQuery.DataSet();
        for (lines.First(); !lines.Eof(); lines.Next())
            content.lines.push_back({core::FieldText(lines, "sku_code"), core::FieldText(lines, "GoodsName"),
                                     core::FieldText(lines, "count"), core::FieldText(lines, "junk_count")});
    }
    core::ShowStockInDetail(layout, content);
}

bool TWMSImpl::CheckStockInAudit(std::int32_t stockInId) {
    core::TQuery billQuery("select theCause, BillID, StockINID from G_Stock_StockIN where StockINID=" +
                           text::IntToStr(stockInId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty()) return false;
    if (core::StockInCause(bill) == core::TBillCause::StockCount) return true;
    const core::TAuditCheck check = IsStockInReceived(bill);
    if (check == core::TAuditCheck::NotYet) core::ShowPrompt("WMS系统该入库单可能还不是已收货状态,不能审核!");
    return check == core::TAuditCheck::Passed;
}

}  // namespace ems
