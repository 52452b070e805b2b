// Sales orders: the WmsOrderNotice that submits an order and the WmsOrderCancelNotice that cancels it.

#include <string>

#include "core/bills.h"
#include "core/orderfields.h"
#include "core/prompt.h"
#include "ems/protocol.h"
#include "ems/wmsimpl.h"
#include "platform/text/text.h"
#include "platform/xml/xml.h"

namespace ems {

std::string MapShopSource(const std::string& shopId) {
    static const core::TShopSource kSources[] = {
        {"京东商城", "JD"},   {"淘宝网", "TAOBAO"},   {"天猫商城", "TAOBAO"},
        {"拍拍网", "PAIPAI"}, {"当当网", "DANGDANG"}, {"Amazon", "AMAZON"},
    };
    return core::MapShopSource(shopId, kSources);
}

// Reads the order as one row, refuses it when a check fails, then reads its goods lines and lets
// core::SendAndMark run PostTrade. Each refusal returns before that call, so nothing has been sent
// by then.
bool TWMSImpl::SubmitTrade(std::int32_t tradeId) {
    EnsureDebugFlag();
    const std::string id = text::IntToStr(tradeId);
    // The left joins keep the order's row when its carrier, warehouse or shop has no counterpart.
    // An unmapped warehouse thus arrives as a null WMSWarehouseCode on an existing row, which the
    // checks below can tell from an order that does not exist.
    core::TQuery orderQuery(
        "select a.bWmsPost, a.tradeno, a.tradeid, a.shopid, e.shopname, a.Regtime, a.chargetype, "
        "a.GoodsTotal, a.alltotal, a.FavourableTotal, a.tradeno2, a.WareHouseID, a.remark, a.customerRemark, "
        "a.bInvoice, a.InvoiceTitle, a.LogisticID, a.PostID, b.name as LogisticName, a.customerid, "
        "a.tradenick, a.sndto, a.zip, a.tel, a.province, a.city, a.town, a.adr, c.WMSlogisticsProviderCode, "
        "d.WMSWarehouseCode from g_trade_tradelist a "
        "left outer join g_cfg_logisticlist b on a.LogisticID = b.LogisticID "
        "left outer join G_Wms_EMS_LogisticInfo c on c.LogisticID = b.LogisticID "
        "left outer join G_Wms_EMS_WareHouseList d on a.WareHouseID = d.WareHouseID "
        "left outer join g_cfg_shoplist e on a.shopid = e.shopid where a.tradeid=" +
        id);
    TDataSet& order = orderQuery.DataSet();
    // The missing row is ruled out first because the later checks read fields of that row.
    if (core::RefuseIfMissing(order, "订单")) return false;
    if (core::RefuseIfPosted(order, "订单号: ", "tradeno")) return false;
    if (core::RefuseIfUnmapped(order, kUnmappedCarrier)) return false;
    if (core::RefuseIfUnmapped(order, kUnmappedWarehouse)) return false;

    // A line matches on goods and spec together; one without a barcode row still comes, with a
    // null sku_Code. BuildTradeXml reads the aliases GoodsCount and Price.
    core::TQuery linesQuery(
        "select a.GoodsID, a.SellCount as GoodsCount, a.SellPrice as Price, b.sku_Code, b.GoodsName "
        "from G_Trade_GoodsList a left outer join V_WMS_EMSGoodsBarCode b "
        "on a.GoodsID = b.GoodsID and a.SpecID = b.SpecID where a.TradeID=" +
        id);
    return core::SendAndMark([&] { return PostTrade(order, linesQuery.DataSet()); }, core::kTrades, tradeId,
                             core::kPosted, core::FieldText(order, "tradeno"));
}

// Needs the warehouse mapping but no carrier: the cancel document holds just the warehouse code,
// the owner code and the order number.
bool TWMSImpl::CancelTrade(std::int32_t tradeId) {
    const std::string id = text::IntToStr(tradeId);
    core::TQuery orderQuery(
        "select a.TradeNo, a.WareHouseID, b.WMSWarehouseCode from G_Trade_TradeList a "
        "left outer join G_Wms_EMS_WareHouseList b on a.WareHouseID = b.WareHouseID where a.TradeID=" +
        id);
    TDataSet& order = orderQuery.DataSet();
    if (order.IsEmpty()) return false;
    if (core::RefuseIfUnmapped(order, kUnmappedWarehouse)) return false;
    // bWmsPost is not consulted: an order never submitted is cancelled at the service all the same.
    return core::SendAndMark([&] { return PostTradeCancel(order); }, core::kTrades, tradeId, core::kCancelled,
                             core::FieldText(order, "TradeNo"));
}

// The document is complete before Send is entered, so an error while building it leaves nothing
// sent.
bool TWMSImpl::PostTrade(TDataSet& order, TDataSet& lines) {
    return Link.Send(request::Trade, BuildTradeXml(order, lines), IsDebug);
}

bool TWMSImpl::PostTradeCancel(TDataSet& order) {
    return Link.Send(request::TradeCancel, BuildTradeCancelXml(order), IsDebug);
}

// Expects the columns SubmitTrade selects. Their spelling differs in case, TradeNo here against
// tradeno there, so the field lookup has to ignore case.
std::string TWMSImpl::BuildTradeXml(TDataSet& order, TDataSet& lines) {
    auto field = [&order](const char* name) { return core::FieldText(order, name); };
    xml::Document doc("RequestOrder");
    xml::Element root = doc.Root();
    root.AddChild("warehouse_code", field("WMSWarehouseCode"));
    root.AddChild("owner_code", Link.Settings().WMSEMSOwnerCode);
    root.AddChild("order_id", field("TradeNo"));
    // Without a row for type 2 and name B2C the lookup gives an empty string, and the element is
    // still added.
    root.AddChild("order_type_code", GetOrderTypeCode("B2C", "2"));
    root.AddChild("order_type_name", "B2C");
    AddIfAny(root, order,
             {{"LogisticProviderId", "WMSlogisticsProviderCode"},
              {"LogisticProviderName", "LogisticName"},
              {"receiver_code", "customerid"},
              {"receiver_name", "tradenick"},
              {"consignee", "sndto"},
              {"post_Code", "zip"},
              {"phone", "tel"},
              {"prov", "province"},
              {"city", "city"},
              {"district", "town"},
              {"address", "adr"}});
    // The totals come from the goods table itself, apart from the barcode join behind the lines.
    // Two rows selling 2 and 3 give totalcount 5 and skucount 2; the same goods on two rows count
    // twice.
    AddCounts(root,
              "select sum(SellCount) as totalcount, count(RecID) as skucount from g_trade_goodslist "
              "where TradeID=" +
                  field("TradeID"));
    xml::AddIfAny(root, "total_price", field("alltotal"));
    // Only this exact charge type counts as cash on delivery, and then the whole order total is to
    // be collected: with alltotal 120.50, iscod is 1 and cod_amount 120.50. Any other type gives
    // iscod 0 and no cod_amount.
    const bool cod = field("chargetype") == "货到付款";
    root.AddChild("iscod", cod ? "1" : "0");
    if (cod) root.AddChild("cod_amount", field("alltotal"));
    xml::AddIfAny(root, "shop_name", field("shopname"));
    xml::AddIfAny(root, "order_source", MapShopSource(field("shopid")));
    xml::AddIfAny(root, "ship_memo", field("customerRemark"));
    xml::AddIfAny(root, "remark", field("remark"));

    // An order without goods lines gets no details element, rather than an empty one.
    if (!lines.IsEmpty()) {
        xml::Element details = root.AddChild("details");
        for (lines.First(); !lines.Eof(); lines.Next()) {
            xml::Element detail = details.AddChild("detail");
            detail.AddChild("sku_code", core::FieldText(lines, "sku_code"));
            detail.AddChild("count", core::FieldText(lines, "GoodsCount"));
            detail.AddChild("junk_count", "0");
            xml::AddIfAny(detail, "sale_price", core::FieldText(lines, "Price"));
        }
    }

    return LoggedDocument(doc, "订单申请请求xml: ");
}

// TradeNo goes into order_id just as in BuildTradeXml, so the cancellation names the order by the
// number it was submitted under.
std::string TWMSImpl::BuildTradeCancelXml(TDataSet& order) {
    return BuildCancelXml(core::FieldText(order, "WMSWarehouseCode"), "order_id",
                          core::FieldText(order, "TradeNo"), "订单取消请求xml: ");
}

}  // namespace ems
