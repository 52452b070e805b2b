// Stock-out bills after their submit: the shipment's status dialog and the shipment check of the client's
// audit.

#include <exception>
#include <string>

#include "core/bills.h"
#include "core/prompt.h"
#include "core/stockoutdetail.h"
#include "platform/text/text.h"
#include "ttx/layouts.h"
#include "ttx/wmsimpl.h"

namespace ttx {

void TWMSImpl::QueryStockOutStatus(std::int32_t stockOutId) {
    EnsureDebugFlag();
    core::TQuery query(
        "select a.theCause, a.BillID, a.WareHouseID, b.WMSWarehouseCode, c.TradeNo from G_Stock_StockOut a "
        "left outer join G_Wms_TTX_WareHouseList b on a.WareHouseID = b.WareHouseID "
        "left outer join G_Trade_TradeList c on c.TradeID = a.OperationID where a.StockOutID=" +
        text::IntToStr(stockOutId));
    TDataSet& bill = query.DataSet();
    if (bill.IsEmpty()) return;
    if (core::RefuseIfUnmapped(bill, kUnmappedWarehouse)) return;
    const core::TBillCause cause = core::StockOutCause(bill);
    // A sales delivery is shipped under its order's number.
    const bool sales = cause == core::TBillCause::SalesStockOut;
    const TAnswer answer = QueryShipments(bill, sales ? TShipmentOf::Order : TShipmentOf::Bill);
    // After a failure its box is all there is to say: no state was read.
    if (answer == TAnswer::Refused || answer == TAnswer::Unread) return;
    ShowShipment(StockOutLayout().CaptionFor(cause), answer == TAnswer::Found, bill,
                 core::FieldText(bill, sales ? "TradeNo" : "BillID"));
}

bool TWMSImpl::CheckStockOutAudit(std::int32_t stockOutId) {
    EnsureDebugFlag();
    core::TQuery query(
        "select a.theCause, a.StockOutID, a.BillID, a.WareHouseID, b.WMSWarehouseCode from G_Stock_StockOut "
        "a "
        "left outer join G_Wms_TTX_WareHouseList b on a.WareHouseID = b.WareHouseID where a.StockOutID=" +
        text::IntToStr(stockOutId));
    TDataSet& bill = query.DataSet();
    if (bill.IsEmpty()) return false;
    if (core::StockOutCause(bill) == core::TBillCause::SalesStockOut) return true;
    if (core::RefuseIfUnmapped(bill, kUnmappedWarehouse)) return false;
    const TAnswer answer = QueryShipments(bill, TShipmentOf::Bill);
    if (answer == TAnswer::Refused || answer == TAnswer::Unread) return false;
    if (answer == TAnswer::Missing) {
        core::ShowPrompt("该出库单在WMS系统中还未出库,出库审核失败");
        return false;
    }
    StoreShipment();
    return true;
}

}  // namespace ttx
