// Stock-in bills after their submit: the receipt the warehouse holds for a bill, its status dialog and the
// receipt check of the client's audit.

#include <exception>
#include <string>

#include "core/bills.h"
#include "core/prompt.h"
#include "core/stockindetail.h"
#include "platform/text/text.h"
#include "ttx/layouts.h"
#include "ttx/wmsimpl.h"

namespace ttx {
namespace {

// The column list must use the aliases a for the bill and b for the warehouse mapping. The left
// join keeps a bill whose warehouse has no mapping, which lets the callers tell that case from a
// missing bill.
std::string BillSql(const char* columns, std::int32_t stockInId) {
    return std::string("select ") + columns +
           " from G_Stock_StockIN a left outer join G_Wms_TTX_WareHouseList b on a.WareHouseID = "
           "b.WareHouseID "
           "where a.StockINID=" +
           text::IntToStr(stockInId);
}

}  // namespace

// Leaves its result in the sReceipt fields and lstStockInDetails, which the status dialog and the
// audit read afterwards. They are reset only inside the reply handler, so when no reply is handled
// they still hold an earlier bill's receipt; callers must use them on Found alone.
TAnswer TWMSImpl::QueryReceipts(TDataSet& bill) {
    const TAnswer answer =
        Link.Query(request::Receipts, core::FieldText(bill, "WMSWarehouseCode"),
                   core::FieldText(bill, "BillID"), IsDebug, [this](const core::TReply& reply) {
                       // Nothing of an earlier bill's receipt may be shown or stored with this one.
                       sReceiptCompany.clear(), sReceiptWareHouse.clear(), sReceiptId.clear(),
                           sReceiptType.clear(), sReceiptDate.clear();
                       ClearStockInDetails();
                       // With several RECEIPT elements the header fields keep the values of the
                       // last one, while the detail list collects the lines of them all.
                       for (pugi::xml_node receipt : reply.Document.document_element().children()) {
                           if (!xml::NodeNameIs(receipt, "RECEIPT")) continue;
                           for (pugi::xml_node field : receipt.children()) {
                               if (xml::NodeNameIs(field, "Company")) sReceiptCompany = xml::AnsiText(field);
                               if (xml::NodeNameIs(field, "WareHouse"))
                                   sReceiptWareHouse = xml::AnsiText(field);
                               if (xml::NodeNameIs(field, "ReceiptId")) sReceiptId = xml::AnsiText(field);
                               if (xml::NodeNameIs(field, "ReceiptType")) sReceiptType = xml::AnsiText(field);
                               if (xml::NodeNameIs(field, "ReceiptDate")) sReceiptDate = xml::AnsiText(field);
                               // The header fields are done at this point; only the Items element
                               // goes on to the line loop.
                               if (!xml::NodeNameIs(field, "Items")) continue;
                               for (pugi::xml_node item : field.children()) {
                                   if (!xml::NodeNameIs(item, "Item")) continue;
                                   // An Item element has a child that is also called Item, and
                                   // that child's text becomes the first member. The values follow
                                   // the member order of TStockInDetails, so reordering that type
                                   // would mix them up.
                                   lstStockInDetails.push_back(
                                       {ChildText(item, "Item"), ChildText(item, "ItemName"),
                                        ChildText(item, "ItemCount"), ChildText(item, "ItemStatus")});
                               }
                           }
                       }
                   });
    // Folds Empty into Missing, so callers have one value to test for a receipt that is not there.
    return answer == TAnswer::Empty ? TAnswer::Missing : answer;
}

// Shows a dialog only when the warehouse gave a definite answer, received or not received. An
// unknown or unsubmitted bill ends the call without a dialog.
void TWMSImpl::QueryStockInStatus(std::int32_t stockInId) {
    EnsureDebugFlag();
    core::TQuery query(
        BillSql("a.bWMSPost, a.theCause, a.BillID, a.WareHouseID, b.WMSWarehouseCode", stockInId));
    TDataSet& bill = query.DataSet();
    if (bill.IsEmpty()) return;
    // Only a submitted bill has a receipt to ask for.
    const std::string posted = core::FieldText(bill, "bWMSPost");
    // The flag's text may be 1 or true, depending on how the column is delivered. Anything else,
    // an empty text included, counts as not submitted.
    if (posted != "1" && !text::SameText(posted, "true")) return;
    if (core::RefuseIfUnmapped(bill, kUnmappedWarehouse)) return;
    const TAnswer answer = QueryReceipts(bill);
    // After a failure its box is all there is to say: no state was read.
    if (answer == TAnswer::Refused || answer == TAnswer::Unread) return;

    core::TResultContent content;
    content.caption = StockInLayout().CaptionFor(core::StockInCause(bill));
    if (answer == TAnswer::Found) {
        // The values are positional: company, warehouse, bill number, date and state. The other
        // branch must supply the same five in the same order.
        content.values = {sReceiptCompany, sReceiptWareHouse, sReceiptId, sReceiptDate, "已收货"};
        // Only the status text 1 is shown as usable; any other text, also an empty one, is shown
        // as unusable.
        for (const TStockInDetails& line : lstStockInDetails)
            content.lines.push_back(
                {line.Item, line.ItemName, line.ItemCount, line.ItemStatus == "1" ? "可用" : "不可用"});
    } else {
        // No receipt exists, so the owner code and the bill's own data stand in for the reply's
        // fields. The date stays empty and no lines are added.
        content.values = {Link.Settings().sOwnerCode, core::FieldText(bill, "WMSWarehouseCode"),
                          core::FieldText(bill, "BillID"), "", "未收货"};
    }
    core::ShowStockInDetail(StockInLayout(), content);
}

// True lets the audit go on. Apart from stock counts, that takes a receipt found at the warehouse
// and a successful host command.
bool TWMSImpl::CheckStockInAudit(std::int32_t stockInId) {
    EnsureDebugFlag();
    core::TQuery query(BillSql("a.theCause, a.BillID, a.WareHouseID, b.WMSWarehouseCode", stockInId));
    TDataSet& bill = query.DataSet();
    if (bill.IsEmpty()) return false;
    // Comes before the stock count test, so even a stock count passes only if its warehouse is
    // mapped.
    if (core::RefuseIfUnmapped(bill, kUnmappedWarehouse)) return false;
    if (core::StockInCause(bill) == core::TBillCause::StockCount) return true;
    const TAnswer answer = QueryReceipts(bill);
    if (answer == TAnswer::Refused || answer == TAnswer::Unread) return false;
    // The one outcome that gets a prompt here, because the query itself worked and simply found no
    // receipt.
    if (answer == TAnswer::Missing) {
        core::ShowPrompt("WMS系统该入库单可能还未收货状态,不能入库审核!");
        return false;
    }
    // The stored receipt is a record for the client; the audit goes on without it, also after a repeated
    // check that its tables refuse.
    try {
        // The header goes in first; if it throws, the lines are skipped as well.
        InsertStockInConfirm();
        for (const TStockInDetails& line : lstStockInDetails) InsertStockInConfirmDetail(line);
    } catch (const std::exception&) {
    }
    // This plug-in's host commands carry the session text unescaped.
    return core::RunHostCommand("WMSTTXStockInCancel", text::IntToStr(stockInId),
                                core::TSessionText::AsGiven);
}

// Stores what the last QueryReceipts left in the sReceipt fields, so it must follow a Found
// answer. StockInId receives the number named in the reply, not the numeric StockINID of the bill.
void TWMSImpl::InsertStockInConfirm() {
    ExecWithTexts(
        "Insert into G_Wms_TTX_StockInConfirm (CompanyID, WareHouseID, StockInId, StockInType, OperateDate)"
        " values (:CompanyID, :WareHouseID, :StockInId, :StockInType, :OperateDate)",
        {{"CompanyID", sReceiptCompany},
         {"WareHouseID", sReceiptWareHouse},
         {"StockInId", sReceiptId},
         {"StockInType", sReceiptType},
         {"OperateDate", sReceiptDate}});
}

// Repeats the company, warehouse and receipt number of the header row, which ties each line to it.
// The sReceipt fields must not change between the two inserts.
void TWMSImpl::InsertStockInConfirmDetail(const TStockInDetails& line) {
    InsertConfirmDetail("G_Wms_TTX_StockInConfirm_Detail", "StockInId", sReceiptCompany, sReceiptWareHouse,
                        sReceiptId, line);
}

}  // namespace ttx
