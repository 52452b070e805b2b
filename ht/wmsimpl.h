#pragma once
// The HT plug-in object.

#include <cstdint>
#include <string>
#include <vector>

#include "core/bills.h"
#include "core/pluginobject.h"
#include "core/query.h"
#include "core/resultdialog.h"
#include "ht/servicelink.h"
#include "platform/xml/xml.h"

namespace ht {

class TWMSImpl final : public core::TPluginObject {
public:
    WMS_CLIENT_OPERATIONS

    // The transport and the settings Init read; the settings window and its goods dialog send through it too.
    TServiceLink Link;

    std::string StockInStatus;   // the state code QueryStockInStatus read last
    std::string StockOutStatus;  // the state code QueryStockOutStatus read last

private:
    // The four-element notice that withdraws a bill or an order: customer, warehouse, the bill's code under
    // codeElement and actionType "CANCEL".
    std::string BuildCancelXml(const char* root, const char* codeElement, const std::string& code,
                               const char* logCaption);
    // The lines as one item each (barcode, name, quantity and, withPrice, the unit price); no items element
    // for no lines.
    static void AddItems(xml::Element root, TDataSet& lines, bool withPrice);

    // A sales return goes as a return notice, every other kind as an arrival notice.
    bool SendStockIn(TDataSet& header, TDataSet& lines, const core::TBillCause& cause);
    std::string BuildAsnXml(TDataSet& header, TDataSet& lines, const core::TBillCause& cause);
    std::string BuildRmaXml(TDataSet& header, TDataSet& lines);
    bool SendStockInCancel(TDataSet& bill, const core::TBillCause& cause);
    core::TAuditCheck IsStockInReceived(TDataSet& bill, const core::TBillCause& cause);

    bool SendStockOut(TDataSet& header, TDataSet& lines);
    std::string BuildStockOutXml(TDataSet& header, TDataSet& lines);
    bool SendStockOutCancel(TDataSet& bill);
    core::TAuditCheck IsStockOutDelivered(TDataSet& bill);

    void ApplyTradeDelivery(TDataSet& state, core::TCarrierCodes& carriers);

    bool SendTrade(TDataSet& order, TDataSet& lines);
    bool SendTradeCancel(TDataSet& order);
    std::string BuildTradeXml(TDataSet& order, TDataSet& lines);
    std::string BuildTradeCancelXml(TDataSet& order);
};

// A date-time text as "yyyy-mm-dd hh:nn:ss"; the current time when it is empty or not a date and time.
std::string DocumentTime(const std::string& value);

// A column as an amount with two decimals, "0.00" for NULL.
std::string Amount(const TDataSet& ds, const char* name);

// The HT goods code of a bill's lines; a line without it is named by its GoodsID.
inline constexpr core::TGoodsCodeColumn kGoodsCode{.Code = "skuCode"};

// The refusal (core::RefuseIfUnmapped) of an order whose carrier (name) has no HT carrier code
// (WMSlogisticsProviderCode). The warehouse is the one of the settings: it needs no mapping.
inline constexpr core::TUnmappedRefusal kUnmappedCarrier{
    .Code = "WMSlogisticsProviderCode",
    .Name = "name",
    .Caption = "Zembrin承运商: ",
    .Advice = "未匹配对应的WMS承运商,请在“设置-百世汇通仓储接口设置-承运商列表中匹配。“"};

// Shows the refusal of a stock bill with goods that were never uploaded to HT (core::RefuseMissingGoods);
// true when it refused.
bool RefuseMissingGoods(TDataSet& lines);

// The product lines the service pushed into table for one bill (the where condition on its alias a), each
// with the name of its goods: skuCode, name, normalQuantity, defectiveQuantity.
std::vector<core::TLine> PushedLines(const char* table, const std::string& where);

// The HT order source code of the shop's type; "OTHER" for any other type, a shop without a row and a shop id
// that is not a number.
std::string MapOrderSource(const std::string& shopId);

}  // namespace ht
