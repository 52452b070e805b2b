// Sales orders: submit to and cancel at the SF warehouse service.

#include "core/bills.h"
#include "core/prompt.h"
#include "platform/text/text.h"
#include "sf/protocol.h"
#include "sf/wmsimpl.h"

namespace sf {
namespace {

// A RegTime that cannot be read as a date raises EDatabaseError and is replaced by the current
// time, so the order still carries one. Other exceptions pass through.
std::string OrderTime(const TDataSet& order) {
    text::TDateTime time;
    try {
        time = order.FieldByName("RegTime").AsDateTime();
    } catch (const data::EDatabaseError&) {
        time = text::Now();
    }
    // In this Delphi-style pattern nn stands for minutes and mm for the month: five past two in
    // the afternoon ends in 14:05:00.
    return text::FormatDateTime("yyyy-mm-dd hh:nn:ss", time);
}

}  // namespace

std::string TWMSImpl::BuildTradeXml(const TDataSet& order, TDataSet& lines) {
    TRequestDocument doc("putSOData", "wmsSOHeaders");
    // Read afresh: the cargo owner may have changed in the settings window since Init.
    doc.Add("CUSTOMERID",
            core::QueryScalar("select CfgValue as value from G_Cfg_Sys where CfgKey='WMSSFCUSTID'"));
    doc.Add("ORDERTYPE", "SO");
    doc.Add("ORDERTIME", OrderTime(order));
    // The cancel, the status query and the route query name the order by this same TradeNo, so a
    // different field here would leave them asking for an unknown number.
    doc.Add("SOREFERENCE1", core::FieldText(order, "TradeNo"));
    doc.Add("SOREFERENCE2", core::FieldText(order, "TradeID"));
    doc.Add("SOREFERENCE3", core::FieldText(order, "ShopName"));
    doc.AddIfSet("NOTES", core::FieldText(order, "CustomerRemark"));
    doc.Add("WAREHOUSEID", core::FieldText(order, "WareHouseID"));
    doc.AddIfSet("CONSIGNEEID", core::FieldText(order, "TradeNick"));
    doc.AddIfSet("CONSIGNEENAME", core::FieldText(order, "SndTo"));
    doc.AddIfSet("c_Address1", core::FieldText(order, "Adr"));
    doc.AddIfSet("c_TEL1", core::FieldText(order, "Tel"));
    // The code comes through the outer join on the carrier table; a carrier without a code there
    // leaves the element out.
    doc.AddIfSet("CARRIERID", core::FieldText(order, "WMSlogisticsProviderCode"));
    doc.AddIfSet("c_CITY", core::FieldText(order, "City"));
    // The order has one name and one telephone, so SndTo and Tel each fill two elements.
    doc.AddIfSet("c_Contact", core::FieldText(order, "SndTo"));
    doc.AddIfSet("c_PROVINCE", core::FieldText(order, "Province"));
    doc.Add("SUPPLIER_COUNTRY", "中国");
    doc.AddIfSet("c_ZIP", core::FieldText(order, "Zip"));
    doc.AddIfSet("c_TEL2", core::FieldText(order, "Tel"));
    doc.Add("h_EDI_01", core::FieldText(order, "Alltotal"));
    doc.Add("USERDEFINE1", core::FieldText(order, "FavourableTotal"));
    doc.Add("USERDEFINE2", core::FieldText(order, "Alltotal"));
    doc.Add("USERDEFINE3", core::FieldText(order, "GoodsTotal"));
    // Sent only for cash on delivery (货到付款), matched by exact text; other charge types send no
    // element rather than a negative value.
    if (core::FieldText(order, "ChargeType") == "货到付款") doc.Add("h_EDI_07", "Y");

    // RefuseLines left the cursor at the end, hence First. GoodsCount and Price are the aliases
    // that SubmitTrade gives to SellCount and SellPrice.
    for (lines.First(); !lines.Eof(); lines.Next()) {
        xml::Element line = doc.AddLine();
        line.AddChild("WAREHOUSEID", core::FieldText(order, "WareHouseID"));
        line.AddChild("ORDERLINENO", core::FieldText(lines, "RecNO"));
        line.AddChild("SKU", core::FieldText(lines, "SKU"));
        line.AddChild("QTYORDERED_EACH", core::FieldText(lines, "GoodsCount"));
        line.AddChild("d_EDI_01", core::FieldText(lines, "Price"));
        line.AddChild("d_EDI_09", core::FieldText(lines, "TradeGoodsNo"));
    }
    return doc.Text(IsDebug, "订单申请请求xml: ");
}

// Sends nothing unless the order exists, is not yet posted and its lines pass RefuseLines. The
// document is built only inside the callback given to SendAndMark.
bool TWMSImpl::SubmitTrade(std::int32_t tradeId) {
    EnsureDebugFlag();
    const std::string id = text::IntToStr(tradeId);
    // Outer joins keep an order whose shop or carrier has no matching row, so an empty result
    // means that no such order exists.
    core::TQuery orderQuery(
        "select a.bWmsPost, a.RegTime, a.TradeNO, a.TradeNick, a.TradeID, a.CustomerRemark, a.WareHouseID, "
        "a.SndTo, a.LogisticID, a.CustomerID as CustID, a.Alltotal, a.FavourableTotal, a.GoodsTotal, "
        "c.ShopName, a.City, a.Province, a.Adr, a.Zip, a.Tel, a.Town, a.ChargeType, "
        "d.WMSlogisticsProviderCode from G_Trade_TradeList a "
        "left outer join G_cfg_ShopList c on a.ShopID = c.ShopID "
        "left outer join G_Wms_SF_LogisticInfo d on a.LogisticID = d.LogisticID "
        "where a.TradeID=" +
        id);
    TDataSet& order = orderQuery.DataSet();
    if (order.IsEmpty() || core::RefuseIfPosted(order, "订单号: ", "TradeNO")) return false;

    // Goods match by both GoodsID and SpecID. Those without a match stay in with an empty SKU,
    // which RefuseLines looks for; an inner join would lose them silently.
    core::TQuery linesQuery(
        "select a.RecNO, a.GoodsID, a.SellCount as GoodsCount, a.SellPrice as Price, a.TradeGoodsNo, b.SKU, "
        "b.CustomerID, b.Descr_C from G_Trade_GoodsList a left outer join G_Wms_SF_Bas_SKU b "
        "on a.GoodsID = b.GoodsID and a.SpecID = b.SpecID where a.TradeID=" +
        id);
    TDataSet& lines = linesQuery.DataSet();
    if (RefuseLines(lines, "Zembrin以下商品: ",
                    "Zembrin订单编号: " + core::FieldText(order, "TradeNO") +
                        "\r\n存在不同货主ID的商品, 同一个单据只能申请同个货主ID的商品。"))
        return false;

    return core::SendAndMark(
        [&] { return Link.Send(request::SubmitTrade, BuildTradeXml(order, lines), IsDebug); }, core::kTrades,
        tradeId, core::kPosted, core::FieldText(order, "TradeNO"));
}

// Differs from the status query in two ways: an empty TradeNo leaves ORDERNO out, and the
// warehouse is WareHouseID, as in the submit, not the mapped WMSWarehouseCode.
std::string TWMSImpl::BuildTradeCancelXml(const TDataSet& order) {
    return BuildOrderNoXml("cancelData", core::FieldText(order, "TradeNo"), TOrderNo::IfSet,
                           core::FieldText(order, "WareHouseID"), "订单取消请求xml: ");
}

bool TWMSImpl::CancelTrade(std::int32_t tradeId) {
    EnsureDebugFlag();
    const std::string id = text::IntToStr(tradeId);
    core::TQuery orderQuery("select TradeNo, WareHouseID from G_Trade_TradeList where TradeID=" + id);
    TDataSet& order = orderQuery.DataSet();
    if (order.IsEmpty()) return false;
    // The flag is not tested: the cancel goes out whatever the client believes the service holds.
    const bool accepted = core::SendAndMark(
        [&] { return Link.Send(request::CancelTrade, BuildTradeCancelXml(order), IsDebug); }, core::kTrades,
        tradeId, core::kCancelled, core::FieldText(order, "TradeNo"));
    // The success prompt waits for the result of SendAndMark; a failure goes back as false without
    // a prompt from here.
    if (accepted) core::ShowPrompt("销售单" + core::FieldText(order, "TradeNo") + "取消成功");
    return accepted;
}

}  // namespace sf
