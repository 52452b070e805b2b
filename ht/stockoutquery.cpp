// Stock-out bills after their notice: the shipment state the service pushed into the client's tables, and the
// audit check that lets the client audit a shipped bill. Neither asks the service nor reads the debug switch.

#include <string>

#include "core/bills.h"
#include "core/prompt.h"
#include "core/stockoutdetail.h"
#include "ht/layouts.h"
#include "ht/wmsimpl.h"
#include "platform/text/text.h"

namespace ht {
namespace {

// The words of the pushed order states; a code not listed shows no word.
std::string StockOutStateWord(const std::string& code) {
    static const struct {
        const char* code;
        const char* word;
    } kWords[] = {
        {"WMS_PRINT", "已打印"},   {"WMS_PICK", "已拣货"},     {"WMS_CHECK", "已复核"},
        {"WMS_PACKAGE", "已打包"}, {"WMS_WEIGH", "已称重"},    {"DELIVERED", "已发货"},
        {"EXCEPTION", "发货异常"}, {"CLOSED", "已关闭"},       {"CANCELED", "取消成功"},
        {"WMS_ACCEPT", "已接单"},  {"WMS_REJECT", "接单失败"}, {"CANCELEDFAIL", "取消失败"},
    };
    for (const auto& w : kWords)
        if (code == w.code) return w.word;
    return "";
}

}  // namespace

void TWMSImpl::QueryStockOutStatus(std::int32_t stockOutId) {
    core::TQuery billQuery("select theCause, BillID, OperationID from G_Stock_StockOut where StockOutID=" +
                           text::IntToStr(stockOutId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty()) return;
    const core::TBillCause cause = core::StockOutCause(bill);
    // A sales stock-out ships a sales order: the service pushes its state under the order's number. An
    // OperationID that is no number names no order, so nothing was pushed for it.
    std::string where;
    if (cause != core::TBillCause::SalesStockOut) {
        where = "a.orderCode=" + core::QuotedStr(core::FieldText(bill, "BillID"));
    } else if (const std::string tradeId = core::FieldText(bill, "OperationID");
               text::IsDecimalNumber(tradeId)) {
        where = "a.orderCode=(select TradeNO from G_Trade_TradeList where TradeID=" + tradeId + ")";
    }

    const auto noState = [] {
        core::ShowPrompt("百世WMS系统没有推送给Zembrin出库单状态信息记录,请稍候再试!");
    };
    if (where.empty()) return noState();
    core::TQuery headerQuery("select * from G_Wms_HT_SalesOrder a where " + where);
    TDataSet& header = headerQuery.DataSet();
    if (header.IsEmpty()) return noState();
    StockOutStatus = core::FieldText(header, "orderStatus");
    const core::TResultLayout& layout = StockOutLayout();
    core::ShowStockOutDetail(
        layout, {.caption = layout.CaptionFor(cause),
                 .values = {core::FieldText(header, "orderCode"), StockOutStateWord(StockOutStatus),
                            core::FieldText(header, "note")},
                 .lines = PushedLines("G_Wms_HT_SalesOrderProducts", where)});
}

bool TWMSImpl::CheckStockOutAudit(std::int32_t stockOutId) {
    core::TQuery billQuery("select theCause, BillID, StockOutID from G_Stock_StockOut where StockOutID=" +
                           text::IntToStr(stockOutId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty()) return false;
    // A sales stock-out is audited with its sales order.
    if (core::StockOutCause(bill) == core::TBillCause::SalesStockOut) return true;
    const core::TAuditCheck check = IsStockOutDelivered(bill);
    if (check == core::TAuditCheck::NotYet) core::ShowPrompt("百世汇通WMS系统中出库单可能还未出库,不能审核");
    return check == core::TAuditCheck::Passed;
}

core::TAuditCheck TWMSImpl::IsStockOutDelivered(TDataSet& bill) {
    const std::string billId = core::FieldText(bill, "BillID");
    core::TQuery stateQuery("select orderStatus from G_Wms_HT_SalesOrder where orderCode=" +
                            core::QuotedStr(billId));
    TDataSet& state = stateQuery.DataSet();
    if (state.IsEmpty()) {
        core::ShowPrompt("出库单号:" + billId + "暂无百世WMS出库单状态记录,需百世WMS系统推送数据");
        return core::TAuditCheck::NotYet;
    }
    if (core::FieldText(state, "orderStatus") != "DELIVERED") return core::TAuditCheck::NotYet;
    // The client books the shipped bill itself; its refusal is the last word, the bill being shipped.
    return core::RunHostCommand("WMSStockOutCancel", core::FieldText(bill, "StockOutID"))
               ? core::TAuditCheck::Passed
               : core::TAuditCheck::Failed;
}

}  // namespace ht
