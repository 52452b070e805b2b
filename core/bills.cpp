#include "core/bills.h"

#include <exception>

#include "core/prompt.h"
#include "core/query.h"
#include "platform/text/text.h"

namespace core {

namespace {

struct TCauseWord {
    const char* Text;
    TBillCause::TKind Kind;
};

constexpr TCauseWord kStockInCauses[] = {
    {kPurchaseReceipt, TBillCause::PurchaseReceipt}, {kReturnReceipt, TBillCause::ReturnReceipt},
    {kTransferReceipt, TBillCause::TransferReceipt}, {kStockCount, TBillCause::StockCount},
    {"采购入库冲销", TBillCause::Reversal},          {"调拨入库冲销", TBillCause::Reversal},
    {"退货入库冲销", TBillCause::Reversal},
};
constexpr TCauseWord kStockOutCauses[] = {
    {kPurchaseReturn, TBillCause::PurchaseReturn},
    {kSalesStockOut, TBillCause::SalesStockOut},
    {kTransferStockOut, TBillCause::TransferStockOut},
    {"销售出库冲销", TBillCause::Reversal},
    {"出库冲销", TBillCause::Reversal},
};

// Compared exactly: the client writes its causes as they are.
template <std::size_t N>
TBillCause ReadCause(const TDataSet& bill, const TCauseWord (&words)[N]) {
    const std::string text = FieldText(bill, "theCause");
    for (const TCauseWord& word : words)
        if (text == word.Text) return {.Kind = word.Kind};
    return {};
}

}  // namespace

TBillCause StockInCause(const TDataSet& bill) { return ReadCause(bill, kStockInCauses); }

TBillCause StockOutCause(const TDataSet& bill) { return ReadCause(bill, kStockOutCauses); }

const char* ReceiptWord(const TBillCause& cause) {
    if (cause == TBillCause::PurchaseReceipt) return kPurchaseReceipt;
    if (cause == TBillCause::ReturnReceipt) return kReturnReceipt;
    if (cause == TBillCause::TransferReceipt) return kTransferReceipt;
    return "其它入库";
}

bool RefuseIfMissing(const TDataSet& bill, const std::string& billWord) {
    if (!bill.IsEmpty()) return false;
    ShowPrompt(billWord + "异常，未找到该单号！ ");
    return true;
}

bool RefuseIfUnmapped(const TDataSet& row, const TUnmappedRefusal& words) {
    if (!FieldText(row, words.Code).empty()) return false;
    ShowPrompt(words.Caption + FieldText(row, words.Name) + "\r\n" + words.Advice);
    return true;
}

bool RefuseIfPosted(const TDataSet& bill, const std::string& numberCaption, const char* numberField) {
    if (FieldText(bill, "bWmsPost") != "1") return false;
    ShowPrompt(numberCaption + FieldText(bill, numberField) + "已提交到WMS系统,不能重复提交。");
    return true;
}

bool RefuseCancelIfDone(const TDataSet& bill, const TCancelRefusal& words) {
    if (FieldText(bill, "CurStatus") != "1") return false;
    ShowPrompt(words.NumberCaption + FieldText(bill, "BillID") + words.Done);
    return true;
}

std::string CarrierOfCode(const char* carrierTable, const std::string& carrierCode) {
    TQuery query(std::string("select LogisticID from ") + carrierTable +
                 " where WMSlogisticsProviderCode=" + QuotedStr(carrierCode));
    const TDataSet& carrier = query.DataSet();
    return carrier.IsEmpty() ? std::string() : text::IntToStr(carrier.FieldByName("LogisticID").AsInteger());
}

const std::string& TCarrierCodes::Of(const std::string& carrierCode) {
    auto known = known_.find(carrierCode);
    if (known == known_.end()) known = known_.emplace(carrierCode, CarrierOfCode(table_, carrierCode)).first;
    return known->second;
}

std::string NotRecorded(const std::string& accepted, const std::string& reason) {
    return accepted + "已被WMS系统接受,但未能记入数据库,请勿重复发送: " + reason;
}

void RecordAccepted(const std::string& accepted, const std::function<void()>& write) {
    try {
        write();
    } catch (const std::exception& e) {
        throw data::EDatabaseError(NotRecorded(accepted, e.what()));
    }
}

void MarkPosted(const TBillTable& table, std::int32_t id, int flag, const std::string& number) {
    RecordAccepted(table.NumberCaption + number + (flag == kCancelled ? "的取消" : ""), [&] {
        ExecSql(std::string("Update ") + table.Table + " set bWmsPost = " + text::IntToStr(flag) + " Where " +
                table.IdColumn + "=" + text::IntToStr(id));
    });
}

bool SendAndMark(const std::function<bool()>& send, const TBillTable& table, std::int32_t id, int flag,
                 const std::string& number) {
    const bool accepted = send();
    if (accepted) MarkPosted(table, id, flag, number);
    return accepted;
}

bool RefuseMissingGoods(TDataSet& lines, const TGoodsCodeColumn& column, const std::string& caption,
                        const std::string& advice) {
    bool missing = false;
    std::vector<std::string> names;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        if (!FieldText(lines, column.Code).empty()) continue;
        missing = true;
        std::string name = column.Number ? FieldText(lines, column.Number) : std::string();
        if (name.empty()) name = FieldText(lines, "GoodsID");
        if (!name.empty() || column.ListUnnamed) names.push_back(std::move(name));
    }
    if (!missing) return false;
    std::string list;
    for (size_t i = 0; i < names.size(); ++i) list += (i ? "," : "") + names[i];
    ShowPrompt(caption + list + "\r\n" + advice);
    return true;
}

bool RunHostCommand(const std::string& name, const std::string& id, TSessionText session) {
    const std::string reply = CallHostCommand(name, id, session);
    if (reply == "1") return true;
    ShowPrompt(reply);
    return false;
}

bool IsIdList(const std::string& list) {
    bool digitBefore = false;
    for (char c : list) {
        if (c >= '0' && c <= '9') {
            digitBefore = true;
        } else if (c == ',' && digitBefore) {
            digitBefore = false;
        } else {
            return false;
        }
    }
    return digitBefore;
}

void ForEachListedBill(const std::string& selectWhere, const std::string& idColumn, const std::string& ids,
                       const std::function<void(TDataSet&)>& step, const std::string& tail) {
    if (!IsIdList(ids)) return;
    TQuery query(selectWhere + idColumn + " in (" + ids + ")" + tail);
    TDataSet& rows = query.DataSet();
    for (rows.First(); !rows.Eof(); rows.Next()) step(rows);
}

}  // namespace core
