// Stock-out states: the stock-out confirmations and, for a sales stock-out, the order's status steps that the
// EMS service pushes into the client's tables, shown and checked before the client audits a bill.

#include <string>
#include <utility>
#include <vector>

#include "core/bills.h"
#include "core/prompt.h"
#include "core/query.h"
#include "core/stockoutdetail.h"
#include "ems/layouts.h"
#include "ems/protocol.h"
#include "ems/wmsimpl.h"
#include "platform/text/text.h"

namespace ems {
namespace {

// The lines of every row of the statement, each from the named columns (an empty name gives "0").
std::vector<core::TLine> Lines(const std::string& sql, const std::vector<const char*>& columns) {
    std::vector<core::TLine> lines;
    core::TQuery query(sql);
    TDataSet& ds = query.DataSet();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        core::TLine line;
        for (const char* column : columns) line.push_back(*column ? core::FieldText(ds, column) : "0");
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

// The state and audit operations do not read the debug switch.

void TWMSImpl::QueryStockOutStatus(std::int32_t stockOutId) {
    core::TQuery billQuery("select theCause, BillID, OperationID from G_Stock_StockOut where StockOutID=" +
                           text::IntToStr(stockOutId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty()) return;
    const core::TBillCause cause = core::StockOutCause(bill);
    const bool sales = cause == core::TBillCause::SalesStockOut;
    // A sales stock-out is shown through its sales order; OperationID is the order's id.
    const std::string operationId = core::FieldText(bill, "OperationID");
    const std::string order = text::IsDecimalNumber(operationId) ? operationId : std::string("NULL");
    const std::string billId = core::QuotedStr(core::FieldText(bill, "BillID"));

    const std::string statusSql =
        sales ? "select a.* from G_Wms_EMS_OrderConfirm a left outer join G_Trade_TradeList b "
                "on a.order_id = b.TradeNo where b.TradeID=" +
                    order + " order by a.operate_time"
              : "select * from G_Wms_EMS_StockOutConfirm where order_id=" + billId;
    core::TQuery statusQuery(statusSql);
    if (statusQuery.DataSet().IsEmpty()) {
        core::ShowPrompt("WMS系统没有推送给Zembrin出库单状态信息记录,请确认!");
        return;
    }

    const core::TResultLayout& layout = StockOutLayout();
    core::TResultContent content;
    content.caption = layout.CaptionFor(cause);
    core::TPageContent status, packages;
    TDataSet& steps = statusQuery.DataSet();
    for (steps.First(); !steps.Eof(); steps.Next()) {
        if (sales)
            status.lines.push_back({core::FieldText(steps, "order_id"),
                                    StatusWord(core::FieldText(steps, "status"), "已取消发货"),
                                    core::FieldText(steps, "operate_time"),
                                    core::FieldText(steps, "remark")});
        else
            status.lines.push_back({core::FieldText(steps, "order_id"), "已出库",
                                    core::FieldText(steps, "consign_time"),
                                    core::FieldText(steps, "remark")});
    }
    packages.visible = sales;
    if (sales)
        packages.lines = Lines(
            "select a.* from G_Wms_EMS_OrderConfirm_Package a left outer join G_Trade_TradeList b "
            "on a.order_id = b.TradeNo where b.TradeID=" +
                order,
            {"mailno", "length", "width", "height", "weight", "remark"});
    content.pages = {status, packages};
    content.lines =
        sales ? Lines(
                    "select a.*, b.GoodsName from G_Wms_EMS_OrderConfirm_Detail a "
                    "left outer join V_WMS_EMSGoodsBarCode b on a.sku_code = b.sku_code "
                    "left outer join G_Trade_TradeList c on a.order_id = c.TradeNo where c.TradeID=" +
                        order,
                    {"sku_code", "GoodsName", "count", ""})
              : Lines(
                    "select a.*, b.GoodsName from G_Wms_EMS_StockOutConfirm_Detail a "
                    "left outer join V_WMS_EMSGoodsBarCode b on a.sku_code = b.sku_code where a.order_id=" +
                        billId,
                    {"sku_code", "GoodsName", "count", "junk_count"});
    core::ShowStockOutDetail(layout, content);
}

bool TWMSImpl::CheckStockOutAudit(std::int32_t stockOutId) {
    core::TQuery billQuery("select theCause, BillID, StockOutID from G_Stock_StockOut where StockOutID=" +
                           text::IntToStr(stockOutId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty()) return false;
    if (core::StockOutCause(bill) == core::TBillCause::SalesStockOut) return true;
    const core::TAuditCheck check = IsStockOutDelivered(bill);
    if (check == core::TAuditCheck::NotYet) core::ShowPrompt("WMS系统中出库单可能还未出库,不能审核");
    return check == core::TAuditCheck::Passed;
}

core::TAuditCheck TWMSImpl::IsStockOutDelivered(TDataSet& bill) {
    const std::string billId = core::FieldText(bill, "BillID");
    core::TQuery confirm("select order_id from G_Wms_EMS_StockOutConfirm where order_id=" +
                         core::QuotedStr(billId));
    if (confirm.DataSet().IsEmpty()) {
        core::ShowPrompt("出库单号: " + billId + "暂无WMS出库单出库确认回传记录,需WMS系统推送数据");
        return core::TAuditCheck::NotYet;
    }
    // The client's refusal is the last word: the bill is confirmed shipped.
    return core::RunHostCommand("WMSEMSStockOutCancel", core::FieldText(bill, "StockOutID"))
               ? core::TAuditCheck::Passed
               : core::TAuditCheck::Failed;
}

}  // namespace ems
