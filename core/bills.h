#pragma once
// The steps every provider's bill operations share: the client's bill tables, the refusal of a second
// submit and the flag written after one, the goods without provider code, and the batch of listed orders.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/client.h"
#include "core/hostcommand.h"

namespace core {

// A bill table of the client, its id column and what names a bill's number (its TradeNo or BillID).
struct TBillTable {
    const char* Table;
    const char* IdColumn;
    const char* NumberCaption;
};
inline constexpr TBillTable kTrades{"G_Trade_TradeList", "TradeID", "订单号: "};
inline constexpr TBillTable kStockIns{"G_Stock_StockIN", "StockINID", "入库单号: "};
inline constexpr TBillTable kStockOuts{"G_Stock_StockOut", "StockOutID", "出库单号: "};

// What bWmsPost says: 1 submitted, 2 cancelled.
inline constexpr int kPosted = 1;
inline constexpr int kCancelled = 2;

// The client's bill causes: what theCause of a stock bill says the bill is.
inline constexpr const char* kPurchaseReceipt = "采购入库";
inline constexpr const char* kReturnReceipt = "退货入库";
inline constexpr const char* kTransferReceipt = "调拨入库";
inline constexpr const char* kStockCount = "库存盘点";
inline constexpr const char* kPurchaseReturn = "采购退货";
inline constexpr const char* kSalesStockOut = "销售出库";
inline constexpr const char* kTransferStockOut = "调拨出库";

// A stock bill's theCause, read once: the kind the operations branch on and the result dialogs take their
// caption by. A reversal undoes an earlier bill and never went to a warehouse.
struct TBillCause {
    enum TKind {
        PurchaseReceipt,
        ReturnReceipt,
        TransferReceipt,
        StockCount,
        PurchaseReturn,
        SalesStockOut,
        TransferStockOut,
        Reversal,
        Other,
    };
    TKind Kind = Other;

    bool IsReversal() const { return Kind == Reversal; }
    bool operator==(TKind kind) const { return Kind == kind; }
};

// The theCause of a stock-in bill row: the three receipt kinds, the stock count, and the reversals
// "采购入库冲销", "调拨入库冲销", "退货入库冲销"; any other text is Other.
TBillCause StockInCause(const TDataSet& bill);
// The theCause of a stock-out bill row: purchase return, sales and transfer, and the reversals "销售出库冲销"
// and "出库冲销"; any other text is Other.
TBillCause StockOutCause(const TDataSet& bill);

// A receipt's kind by the client's own word: the cause's text for a purchase, return or transfer receipt,
// "其它入库" for every other cause (reversals and stock counts included).
const char* ReceiptWord(const TBillCause& cause);

// True, after telling the user "<billWord>异常，未找到该单号！ ", when the bill's result set is empty.
bool RefuseIfMissing(const TDataSet& bill, const std::string& billWord);

// What the refusal of an unmapped warehouse or carrier reads: Caption + the row's Name (the client's
// warehouse or carrier) + "\r\n" + Advice, when the row's Code (the provider's code for it) is empty.
struct TUnmappedRefusal {
    const char* Code;
    const char* Name;
    const char* Caption;
    const char* Advice;
};

// True, after telling the user the refusal, when the row's provider code is empty: the client's warehouse or
// carrier has no mapping, or the mapping dialog left an empty code.
bool RefuseIfUnmapped(const TDataSet& row, const TUnmappedRefusal& words);

// True, after telling the user "<numberCaption><number>已提交到WMS系统,不能重复提交。", when the bill row's
// bWmsPost reads "1".
bool RefuseIfPosted(const TDataSet& bill, const std::string& numberCaption, const char* numberField);

// What a cancel tells the user when the warehouse has received or shipped the bill already: NumberCaption +
// BillID + Done. The words differ between providers; these are the ones most of them use.
struct TCancelRefusal {
    const char* NumberCaption;
    const char* Done;
};
inline constexpr TCancelRefusal kReceivedRefusal{"单号: ", "在WMS系统中已收货，不能取消"};
inline constexpr TCancelRefusal kShippedRefusal{"单号: ", "在WMS系统中已出库，不能取消"};

// True, after telling the user the refusal, when the bill row's CurStatus reads "1".
bool RefuseCancelIfDone(const TDataSet& bill, const TCancelRefusal& words);

// The client's carrier (its LogisticID) that the provider's carrier mapping table maps the provider's carrier
// code to; "" when no row holds that code. Database errors reach the caller.
std::string CarrierOfCode(const char* carrierTable, const std::string& carrierCode);

// The carrier look-up of a batch of orders: each provider carrier code is looked up once (CarrierOfCode). A
// look-up that raised is not kept, so the next order with that code asks again. Of stands for a plug-in's
// LookupLogisticID.
class TCarrierCodes {
public:
    explicit TCarrierCodes(const char* carrierTable) : table_(carrierTable) {}
    const std::string& Of(const std::string& carrierCode);

private:
    const char* table_;
    std::map<std::string, std::string> known_;
};

// What the user is told when the record of what a service accepted could not be written: accepted names it
// as the boxes do ("订单号: T1"), reason is the database's error. Whoever sends it again sends it twice.
std::string NotRecorded(const std::string& accepted, const std::string& reason);

// Runs write, the client's record of what a service has just accepted. A failure raises again as the
// client's database error, its message NotRecorded(accepted, the failure's).
void RecordAccepted(const std::string& accepted, const std::function<void()>& write);

// Writes the bWmsPost flag of the bill the service has accepted (the submit, or with kCancelled the cancel,
// of the bill of that number); a failure raises as RecordAccepted's does.
void MarkPosted(const TBillTable& table, std::int32_t id, int flag, const std::string& number);

// Runs send, the request of the bill of that number to the service; once the service has accepted it (send
// answered true), writes flag to the bill as MarkPosted does. Answers what send answered.
bool SendAndMark(const std::function<bool()>& send, const TBillTable& table, std::int32_t id, int flag,
                 const std::string& number);

// Where a provider's goods code stands among a bill's lines: its column, and what names a line whose code is
// empty: its Number column where one is named and set, else its GoodsID. A line without goods has neither;
// ListUnnamed puts it in the list as an empty entry.
struct TGoodsCodeColumn {
    const char* Code;
    const char* Number = nullptr;
    bool ListUnnamed = false;
};

// True, after telling the user caption + the names of the lines without goods code (first row to last,
// joined with ",") + "\r\n" + advice, when any line has none. A line with nothing to name it by refuses the
// bill all the same.
bool RefuseMissingGoods(TDataSet& lines, const TGoodsCodeColumn& column, const std::string& caption,
                        const std::string& advice);

// Has the client run its host command for the bill (core::CallHostCommand): true when it answers "1"; any
// other reply is the client's refusal and is shown to the user.
bool RunHostCommand(const std::string& name, const std::string& id,
                    TSessionText session = TSessionText::Escaped);

// What a check before the client's audit found.
enum class TAuditCheck {
    Passed,  // the bill may be audited
    NotYet,  // what was read does not let it (or nothing was read, silently): the caller says so
    Failed,  // an exchange failed (the service's or the client's host command) and its box has said so: a
             // state nobody reported is not told after it
};

// Decimal numbers separated by single commas, nothing else: a list that may go into a statement as it is.
bool IsIdList(const std::string& list);

// Runs step on each row of selectWhere + "<idColumn> in (<ids>)" + tail (an order by, say), first to last; an
// id list that is not one runs nothing.
void ForEachListedBill(const std::string& selectWhere, const std::string& idColumn, const std::string& ids,
                       const std::function<void(TDataSet&)>& step, const std::string& tail = "");

}  // namespace core
