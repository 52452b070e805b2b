// Sales orders: the SyncSalesOrderInfo notice that submits an order ("ADD") and the one that cancels it.

#include <string>
#include <vector>

#include "core/bills.h"
#include "core/orderfields.h"
#include "ht/wmsimpl.h"
#include "platform/text/text.h"
#include "platform/xml/xml.h"

namespace ht {
namespace {

// Joins lines without putting a blank between them: "ab\r\ncd" becomes "abcd". Removing the two
// characters separately also covers a lone \r or \n.
std::string WithoutLineBreaks(const std::string& s) {
    return text::ReplaceAll(text::ReplaceAll(s, "\r", ""), "\n", "");
}

}  // namespace

// Several names may share a code, as 淘宝网 and 天猫商城 both give TAOBAO. The table only pairs names
// with codes; getting from the shop id to a name is left to core::MapShopSource.
std::string MapOrderSource(const std::string& shopId) {
    static const core::TShopSource kSources[] = {
        {"京东商城", "360BUY"}, {"淘宝网", "TAOBAO"},   {"天猫商城", "TAOBAO"},
        {"拍拍网", "PAIPAI"},   {"当当网", "DANGDANG"}, {"Amazon", "AMAZON"},
        {"一号店", "YHD"},      {"聚美优品", "JUMEI"},  {"唯品会", "VIP"},
    };
    return core::MapShopSource(shopId, kSources);
}

// The three checks on the order row come before the goods are read, so an order that is missing,
// already posted or without a carrier mapping is turned away without the second query.
bool TWMSImpl::SubmitTrade(std::int32_t tradeId) {
    EnsureDebugFlag();
    const std::string id = text::IntToStr(tradeId);
    core::TQuery order(
        "select a.bWmsPost, a.tradeno, a.tradeid, a.shopid, a.Regtime, a.chargetype, a.GoodsTotal, "
        "a.alltotal, "
        "a.FavourableTotal, a.tradeno2, a.remark, a.bInvoice, a.InvoiceTitle, a.LogisticID, a.PostID, "
        "b.name, "
        "b.remark as LogisticCode, a.sndto, a.zip, a.tel, a.province, a.city, a.town, a.adr, "
        "c.WMSlogisticsProviderCode from g_trade_tradelist a "
        "left outer join g_cfg_logisticlist b on a.LogisticID = b.LogisticID "
        "left outer join G_Wms_HT_LogisticInfo c on c.LogisticID = b.LogisticID where a.tradeid=" +
        id);
    TDataSet& row = order.DataSet();
    if (core::RefuseIfMissing(row, "订单")) return false;
    if (core::RefuseIfPosted(row, "订单号: ", "tradeno")) return false;
    if (core::RefuseIfUnmapped(row, kUnmappedCarrier)) return false;

    // SellCount and SellPrice are renamed to GoodsCount and Price, the names the stock bills' line
    // queries use, because the rows of all three go to AddItems. The left join keeps goods without
    // a mapping in view of the check below.
    core::TQuery goods(
        "select a.GoodsID, a.SellCount as GoodsCount, a.SellPrice as Price, b.skuCode, b.name, b.barCode "
        "from G_Trade_GoodsList a left outer join G_Wms_HT_GoodsInfo b "
        "on a.GoodsID = b.GoodsID and a.SpecID = b.SpecID where a.TradeID=" +
        id);
    TDataSet& lines = goods.DataSet();
    if (core::RefuseMissingGoods(
            lines, kGoodsCode, "Zembrin以下商品: ",
            "未设置对应的WMS商品资料,请在“设置-仓储设置-百世汇通仓储设置-商品列表中设置上传。“"))
        return false;

    return core::SendAndMark([&] { return SendTrade(row, lines); }, core::kTrades, tradeId, core::kPosted,
                             core::FieldText(row, "tradeno"));
}

// Unlike the cancels of stock bills, this one goes through SendAndMark, with kCancelled where
// SubmitTrade passes kPosted.
bool TWMSImpl::CancelTrade(std::int32_t tradeId) {
    EnsureDebugFlag();
    const std::string id = text::IntToStr(tradeId);
    core::TQuery query("select TradeID, TradeNo from G_Trade_TradeList Where TradeID=" + id);
    TDataSet& order = query.DataSet();
    if (order.IsEmpty()) return false;
    // bWmsPost is not consulted: an order never submitted is cancelled at the service all the same.
    return core::SendAndMark([&] { return SendTradeCancel(order); }, core::kTrades, tradeId, core::kCancelled,
                             core::FieldText(order, "TradeNo"));
}

// The numeric tradeid is the message id, while the document names the order by its tradeno;
// SendTradeCancel keeps to the same split.
bool TWMSImpl::SendTrade(TDataSet& order, TDataSet& lines) {
    return Link.Send(request::SubmitTrade, {BuildTradeXml(order, lines), core::FieldText(order, "tradeid")},
                     IsDebug);
}

bool TWMSImpl::SendTradeCancel(TDataSet& order) {
    return Link.Send(request::CancelTrade, {BuildTradeCancelXml(order), core::FieldText(order, "TradeID")},
                     IsDebug);
}

std::string TWMSImpl::BuildTradeXml(TDataSet& order, TDataSet& lines) {
    xml::Document doc("SyncSalesOrderInfo");
    xml::Element root = doc.Root();
    root.AddChild("customerCode", Link.Settings().WMSHTCUSTOMERID);
    root.AddChild("warehouseCode", Link.Settings().WMSHTWAREHOUSEID);
    root.AddChild("orderCode", text::Trim(core::FieldText(order, "tradeno")));
    root.AddChild("actionType", "ADD");
    root.AddChild("extTradeId", core::FieldText(order, "tradeid"));
    root.AddChild("orderType", "NORMAL");
    // Only this exact charge type counts as cash on delivery; any other text, an empty one
    // included, goes out as NORMAL.
    root.AddChild("extOrderType", core::FieldText(order, "chargetype") == "货到付款" ? "COD" : "NORMAL");
    const std::string shopId = core::FieldText(order, "shopid");
    root.AddChild("orderSource", MapOrderSource(shopId));
    root.AddChild("orderTime", DocumentTime(core::FieldText(order, "Regtime")));
    // Each amount is tested on its own, so an order may carry a total without a discount. Only
    // empty text leaves an element out; a 0 is still written.
    if (!core::FieldText(order, "GoodsTotal").empty())
        root.AddChild("totalAmount", Amount(order, "GoodsTotal"));
    if (!core::FieldText(order, "FavourableTotal").empty())
        root.AddChild("discountAmount", Amount(order, "FavourableTotal"));
    if (!core::FieldText(order, "alltotal").empty()) root.AddChild("actualAmount", Amount(order, "alltotal"));
    // A comma marks a merged order: "A1,A2" gives true and both codes, "A1" gives false but still
    // sends A1 as the code, and an empty field gives false and no codes.
    const std::string mergedOrders = core::FieldText(order, "tradeno2");
    root.AddChild("mergeOrderFlag",
                  text::FindText(mergedOrders, ",") != std::string::npos ? "true" : "false");
    xml::AddIfAny(root, "mergeOrderCodes", text::Trim(mergedOrders));
    xml::AddIfAny(root, "invoiceFlag", text::Trim(core::FieldText(order, "bInvoice")));
    xml::AddIfAny(root, "invoiceTitle", text::Trim(core::FieldText(order, "InvoiceTitle")));
    // Trim works only at the ends, so breaks inside a remark of several lines need the second
    // pass. The address below gets the same treatment.
    xml::AddIfAny(root, "note", WithoutLineBreaks(text::Trim(core::FieldText(order, "remark"))));
    // A shop id that is not a number is a shop without a row: no name to read.
    const std::string shopName =
        text::IsDecimalNumber(shopId)
            ? core::QueryScalar("SELECT ShopName as value FROM G_Cfg_ShopList WHERE ShopID=" + shopId)
            : std::string();
    // The hyphen is written even without a name: shop 7 named Demo gives "7-Demo", while the id
    // X7, being no number, gives "X7-".
    root.AddChild("sellerName", shopId + "-" + shopName);
    xml::AddIfAny(root, "logisticsProviderCode", core::FieldText(order, "WMSlogisticsProviderCode"));

    xml::Element recipient = root.AddChild("recipient");
    // One field may hold several numbers. The mobile number is sought with a blank as separator
    // first, and with a comma only if that finds none; phoneNumber still gets the whole field.
    const std::string tel = core::FieldText(order, "tel");
    std::string mobile = core::PickMobileNumber(tel, ' ');
    if (mobile.empty()) mobile = core::PickMobileNumber(tel, ',');
    xml::AddIfAny(recipient, "name", text::Trim(core::FieldText(order, "sndto")));
    xml::AddIfAny(recipient, "postalCode", text::Trim(core::FieldText(order, "zip")));
    xml::AddIfAny(recipient, "phoneNumber", text::Trim(tel));
    xml::AddIfAny(recipient, "mobileNumber", text::Trim(mobile));
    xml::AddIfAny(recipient, "province", core::FieldText(order, "province"));
    xml::AddIfAny(recipient, "city", core::FieldText(order, "city"));
    xml::AddIfAny(recipient, "district", core::FieldText(order, "town"));
    xml::AddIfAny(recipient, "shippingAddress", WithoutLineBreaks(text::Trim(core::FieldText(order, "adr"))));

    AddItems(root, lines, true);
    return LoggedDocument(doc, "订单申请请求xml: ");
}

// Uses the root and code element of BuildTradeXml, so the two have to be changed together.
std::string TWMSImpl::BuildTradeCancelXml(TDataSet& order) {
    return BuildCancelXml("SyncSalesOrderInfo", "orderCode", core::FieldText(order, "TradeNo"),
                          "订单取消请求xml: ");
}

}  // namespace ht
