#pragma once
// The SF plug-in object.

#include <string>
#include <vector>

#include "core/bills.h"
#include "core/exchange.h"
#include "core/pluginobject.h"
#include "core/query.h"
#include "sf/details.h"
#include "sf/protocol.h"
#include "sf/servicelink.h"

namespace sf {

class TWMSImpl final : public core::TPluginObject {
public:
    WMS_CLIENT_OPERATIONS

    void ClearStockInDetails() { StockInDetails.clear(); }
    void ClearStockOutDetails() { StockOutDetails.clear(); }
    void ClearWaybillSteps() { WaybillSteps.clear(); }

    // The settings Init read and the way to the service; the settings window is handed it.
    TServiceLink Link;

    // Stock-in query result.
    std::string StockInORDERNO, StockInWMSNO, StockInSTATUS;
    std::vector<TStockInDetails> StockInDetails;
    // Stock-out query result.
    std::string StockOutORDERNO, StockOutWMSNO, StockOutSTATUS;
    std::vector<TStockOutDetails> StockOutDetails;
    // Order track result.
    std::string order_id, waybill_no;
    std::vector<TOrderWaybillNoDetails> WaybillSteps;

private:
    // The document of one bill by its number (cancelData or queryData): ORDERNO, WAREHOUSEID, the owner.
    enum class TOrderNo { Always, IfSet };
    std::string BuildOrderNoXml(const char* root, const std::string& orderNo, TOrderNo orderNoRule,
                                const std::string& warehouse, const std::string& caption);

    // trade.cpp
    std::string BuildTradeXml(const TDataSet& order, TDataSet& lines);
    std::string BuildTradeCancelXml(const TDataSet& order);
    // stockin.cpp
    std::string BuildAsnXml(const TDataSet& bill, TDataSet& lines, const core::TBillCause& cause);
    std::string BuildAsnCancelXml(const TDataSet& bill);
    // stockout.cpp
    std::string BuildStockOutXml(const TDataSet& bill, TDataSet& lines, const core::TBillCause& cause);
    std::string BuildStockOutCancelXml(TDataSet& bill);
    // tradequery.cpp
    // The status query document of a sales order, from a row with the fields TradeNo and WMSWarehouseCode;
    // the stock-out query asks for a sales stock-out by its order with it.
    std::string BuildTradeQueryXml(const TDataSet& row);
    std::string BuildTradeTrackXml(const TDataSet& order);
    void SendTradeStatusQuery(const TDataSet& order, core::TCarrierCodes& carriers);
    bool IsTradeShipped(const TDataSet& order);
    bool SendTradeTrack(const TDataSet& order);
    // stockinquery.cpp
    std::string BuildStockInQueryXml(const TDataSet& bill);
    void ReadStockInResult(const pugi::xml_document& reply);
    bool SendStockInQuery(const TDataSet& bill, const core::TBillCause& cause);
    core::TAuditCheck IsStockInReceived(const TDataSet& bill, const core::TBillCause& cause);
    // stockoutquery.cpp
    std::string BuildStockOutQueryXml(const TDataSet& bill);
    void ReadStockOutResult(const pugi::xml_document& reply);
    bool SendStockOutQuery(const TDataSet& bill, const core::TBillCause& cause);
    core::TAuditCheck IsStockOutDelivered(const TDataSet& bill, const core::TBillCause& cause);
};

// The refusals a submit runs on its lines (fields GoodsID, SKU, CustomerID), walked from the first row to the
// last: goods without SF goods code (goodsCaption + their GoodsIDs joined with ","), then goods of more than
// one owner (letter case ignored; an empty owner counts as one). Shows the first that applies; true when one
// did; an empty list passes both.
bool RefuseLines(TDataSet& lines, const std::string& goodsCaption, const std::string& ownersText);

// The refusal (core::RefuseIfUnmapped) of a bill whose warehouse (WareHouseID) has no SF warehouse code
// (WMSWarehouseCode).
inline constexpr core::TUnmappedRefusal kUnmappedWarehouse{
    .Code = "WMSWarehouseCode",
    .Name = "WareHouseID",
    .Caption = "Zembrin仓库编码: ",
    .Advice = "未设置对应的顺丰WMS仓库代码,请在“设置-仓储接口-仓库列表中设置匹配。“"};

}  // namespace sf
