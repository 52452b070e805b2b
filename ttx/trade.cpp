// Sales orders: the ShipmentRequest that hands an order to the warehouse and the ShipmentCancelRequest that
// withdraws it.

#include <string>

#include "core/bills.h"
#include "core/prompt.h"
#include "platform/text/text.h"
#include "ttx/wmsimpl.h"

namespace ttx {

// Checks run from the order itself to its mappings and then to its goods, and the first failure
// ends the submit with false before anything is sent.
bool TWMSImpl::SubmitTrade(std::int32_t tradeId) {
    EnsureDebugFlag();
    const std::string id = text::IntToStr(tradeId);
    core::TQuery order(
        "select a.bWmsPost, a.tradeno, a.tradeid, a.tradeno2, a.WarehouseID, b.WMSlogisticsProviderCode, "
        "a.sndto, a.zip, a.tel, a.province, a.city, a.town, a.adr, c.WMSWarehouseCode, d.ShopName, e.Name "
        "from G_Trade_TradeList a "
        "left outer join G_Wms_TTX_LogisticInfo b on a.LogisticID = b.LogisticID "
        "left outer join G_Wms_TTX_WareHouseList c on a.WarehouseID = c.WarehouseID "
        "left outer join G_Cfg_ShopList d on a.ShopID = d.ShopID "
        "left outer join G_Cfg_LogisticList e on a.LogisticID = e.LogisticID where a.tradeid=" +
        id);
    TDataSet& row = order.DataSet();
    // The order of the two tests matters: the second reads the row, and the short circuit keeps it
    // from running when there is none.
    if (core::RefuseIfMissing(row, "订单") || core::RefuseIfPosted(row, "订单号: ", "tradeno")) return false;
    // An order needs both mappings, the carrier being tested first. A stock-out bill needs only
    // the warehouse.
    if (core::RefuseIfUnmapped(row, kUnmappedCarrier) || core::RefuseIfUnmapped(row, kUnmappedWarehouse))
        return false;
    const std::string wareHouse = core::FieldText(row, "WMSWarehouseCode");

    core::TQuery goods(GoodsLinesSql(kTradeLines, Link.Settings().sOwnerCode, wareHouse, id));
    TDataSet& lines = goods.DataSet();
    // An order without goods lines is turned down here without a prompt, before the goods check
    // looks at them.
    if (lines.IsEmpty()) return false;
    if (RefuseMissingGoods(lines)) return false;

    return core::SendAndMark([&] { return SendTrade(row, lines); }, core::kTrades, tradeId, core::kPosted,
                             core::FieldText(row, "tradeno"));
}

// Goes through SendAndMark with kCancelled, unlike the cancels of stock-in and stock-out bills,
// which only send. No order status is tested, so beyond the warehouse mapping the decision is left
// to the service.
bool TWMSImpl::CancelTrade(std::int32_t tradeId) {
    EnsureDebugFlag();
    const std::string id = text::IntToStr(tradeId);
    core::TQuery order(
        "select a.TradeNo, a.WareHouseID, b.WMSWarehouseCode from G_Trade_TradeList a "
        "left outer join G_Wms_TTX_WareHouseList b on a.WareHouseID = b.WareHouseID where a.TradeID=" +
        id);
    TDataSet& row = order.DataSet();
    if (row.IsEmpty()) return false;
    if (core::RefuseIfUnmapped(row, kUnmappedWarehouse)) return false;
    // bWmsPost is not consulted: an order never submitted is cancelled at the service all the same.
    return core::SendAndMark([&] { return SendTradeCancel(row); }, core::kTrades, tradeId, core::kCancelled,
                             core::FieldText(row, "TradeNo"));
}

bool TWMSImpl::SendTrade(TDataSet& order, TDataSet& lines) {
    return Link.Send(request::Trade, BuildTradeXml(order, lines), IsDebug);
}

bool TWMSImpl::SendTradeCancel(TDataSet& order) {
    return Link.Send(request::TradeCancel, BuildTradeCancelXml(order), IsDebug);
}

// Builds the same kind of document as BuildStockOutXml, but the shipment type is fixed and the
// number is the order's own.
std::string TWMSImpl::BuildTradeXml(TDataSet& order, TDataSet& lines) {
    xml::Document doc("ShipmentRequest");
    xml::Element root = doc.Root();
    // Sums SellCount over the order's goods rows and counts them, so counts of 1 and 2 give
    // TotalQty 3 and TotalLines 2. The id is tradeid, not the order number sent as ShipmentId.
    AddDocumentHead(root, Link.Settings().sOwnerCode, core::FieldText(order, "WMSWarehouseCode"),
                    "select sum(SellCount) as TotalQty, count(RecNO) as TotalLines from G_Trade_GoodsList "
                    "where TradeID=" +
                        core::FieldText(order, "tradeid"),
                    "TotalQty", "TotalLines");
    root.AddChild("ShipmentId", core::FieldText(order, "tradeno"));
    xml::AddIfAny(root, "TorderCode", core::FieldText(order, "tradeno2"));
    root.AddChild("ShipmentType", "销售出库");
    // Added without a test for empty, because SubmitTrade has already refused an order whose
    // carrier is unmapped.
    root.AddChild("Carrier", core::FieldText(order, "WMSlogisticsProviderCode"));
    AddRecipient(root, core::FieldText(order, "sndto"), order);
    xml::AddIfAny(root, "ShopName", core::FieldText(order, "ShopName"));
    AddItems(root, lines);
    return LoggedDocument(doc, "订单同步接口请求xml:");
}

// Needs only TradeNo and WMSWarehouseCode, which is why CancelTrade gets by with a much shorter
// select than the submit.
std::string TWMSImpl::BuildTradeCancelXml(TDataSet& order) {
    return BuildCancelXml("ShipmentCancelRequest", "ShipmentId", core::FieldText(order, "TradeNo"),
                          core::FieldText(order, "WMSWarehouseCode"), "订单取消请求xml: ");
}

}  // namespace ttx
