// Stock-in bills after their notice: the receipt state the service pushed into the client's tables, and the
// audit check that lets the client audit a received bill. Neither asks the service nor reads the debug
// switch.

#include <string>

#include "core/bills.h"
#include "core/prompt.h"
#include "core/stockindetail.h"
#include "ht/layouts.h"
#include "ht/wmsimpl.h"
#include "platform/text/text.h"

namespace ht {
namespace {

// The words of the pushed receipt states; a code not listed shows no word.
std::string StockInStateWord(const std::string& code) {
    static const struct {
        const char* code;
        const char* word;
    } kWords[] = {
        {"FULFILLED", "已收货"},      {"CLOSED", "已关闭"},     {"CANCELED", "取消成功"},
        {"CANCELEDFAIL", "取消失败"}, {"WMS_ACCEPT", "已接单"}, {"WMS_REJECT", "接单失败"},
    };
    for (const auto& w : kWords)
        if (code == w.code) return w.word;
    return "";
}

// Where the service pushes the state of a bill: a sales return's under its rmaCode, every other bill's
// under its asnCode.
struct TPushedStockIn {
    const char* header;
    const char* lines;
    const char* code;
    const char* status;
    const char* stateSql;  // the audit check's read of the state, as asnStatus
};
const TPushedStockIn kAsn = {"G_Wms_HT_AsnOrder", "G_Wms_HT_AsnOrderProducts", "asnCode", "asnStatus",
                             "select asnStatus from G_Wms_HT_AsnOrder where asnCode="};
const TPushedStockIn kRma = {"G_Wms_HT_RmaOrder", "G_Wms_HT_RmaOrderProducts", "rmaCode", "rmaStatus",
                             "select rmaStatus as asnStatus from G_Wms_HT_RmaOrder where rmaCode="};

const TPushedStockIn& PushedStockIn(const core::TBillCause& cause) {
    return cause == core::TBillCause::ReturnReceipt ? kRma : kAsn;
}

}  // namespace

void TWMSImpl::QueryStockInStatus(std::int32_t stockInId) {
    core::TQuery billQuery("select theCause, BillID from G_Stock_StockIN where StockINID=" +
                           text::IntToStr(stockInId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty()) return;
    const core::TBillCause cause = core::StockInCause(bill);
    const TPushedStockIn& pushed = PushedStockIn(cause);
    const std::string where =
        std::string("a.") + pushed.code + "=" + core::QuotedStr(core::FieldText(bill, "BillID"));

    core::TQuery headerQuery(std::string("select * from ") + pushed.header + " a where " + where);
    TDataSet& header = headerQuery.DataSet();
    if (header.IsEmpty()) {
        core::ShowPrompt("百世WMS系统没有推送给Zembrin补/退货单状态信息记录,请稍候再试!");
        return;
    }
    StockInStatus = core::FieldText(header, pushed.status);
    const core::TResultLayout& layout = StockInLayout();
    core::ShowStockInDetail(layout,
                            {.caption = layout.CaptionFor(cause),
                             .values = {core::FieldText(header, pushed.code), StockInStateWord(StockInStatus),
                                        core::FieldText(header, "note")},
                             .lines = PushedLines(pushed.lines, where)});
}

bool TWMSImpl::CheckStockInAudit(std::int32_t stockInId) {
    core::TQuery billQuery("select theCause, BillID, StockINID from G_Stock_StockIN where StockINID=" +
                           text::IntToStr(stockInId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty()) return false;
    // A stock-taking bill never went to the service.
    const core::TBillCause cause = core::StockInCause(bill);
    if (cause == core::TBillCause::StockCount) return true;
    const core::TAuditCheck check = IsStockInReceived(bill, cause);
    if (check == core::TAuditCheck::NotYet)
        core::ShowPrompt("百世汇通WMS系统该入库单可能还不是已收货状态,不能审核!");
    return check == core::TAuditCheck::Passed;
}

core::TAuditCheck TWMSImpl::IsStockInReceived(TDataSet& bill, const core::TBillCause& cause) {
    const TPushedStockIn& pushed = PushedStockIn(cause);
    const std::string billId = core::FieldText(bill, "BillID");
    core::TQuery stateQuery(pushed.stateSql + core::QuotedStr(billId));
    TDataSet& state = stateQuery.DataSet();
    if (state.IsEmpty()) {
        core::ShowPrompt("入库单号:" + billId + "暂无百世WMS补/退货单状态记录,需百世WMS系统推送数据");
        return core::TAuditCheck::NotYet;
    }
    if (core::FieldText(state, "asnStatus") != "FULFILLED") return core::TAuditCheck::NotYet;
    // The client books the received bill itself; its refusal is the last word, the bill being received.
    return core::RunHostCommand("WMSStockInCancel", core::FieldText(bill, "StockINID"))
               ? core::TAuditCheck::Passed
               : core::TAuditCheck::Failed;
}

}  // namespace ht
