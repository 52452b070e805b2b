#pragma once
// The TTX plug-in object: its link to the service, and the last receipt and shipment it read.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/bills.h"
#include "core/pluginobject.h"
#include "core/query.h"
#include "ttx/servicelink.h"

namespace ttx {

// One line of a receipt or shipment answer.
struct TStockInDetails {
    std::string Item;  // the goods code at the service
    std::string ItemName;
    std::string ItemCount;
    std::string ItemStatus;  // "1": the goods are usable
};
using TStockOutDetails = TStockInDetails;

// The object's bDebugLoaded is the base's once-read flag behind EnsureDebugFlag.
class TWMSImpl final : public core::TPluginObject {
public:
    WMS_CLIENT_OPERATIONS

    void ClearStockInDetails() { lstStockInDetails.clear(); }
    void ClearStockOutDetails() { lstStockOutDetails.clear(); }

    TServiceLink Link;

    // The last receipt QueryReceipts read.
    std::string sReceiptCompany, sReceiptWareHouse, sReceiptId, sReceiptType, sReceiptDate;
    std::vector<TStockInDetails> lstStockInDetails;
    // The last shipment QueryShipments read.
    std::string sShipmentCompany, sShipmentWareHouse, sShipmentId, sShipmentCarrier, sTrackingNumber,
        sShipmentDate;
    std::vector<TStockOutDetails> lstStockOutDetails;

private:
    // The receipt of the bill (BillID, WMSWarehouseCode) into the receipt fields and lines: Found, Refused,
    // Unread (its box shown is the only word), or Missing (also for an empty reply).
    TAnswer QueryReceipts(TDataSet& bill);
    // The receipt QueryReceipts read and one of its lines into the confirmation tables. Database errors reach
    // the caller.
    void InsertStockInConfirm();
    void InsertStockInConfirmDetail(const TStockInDetails& line);

    // What a shipment query names: the order (TradeNo) or the stock-out bill (BillID).
    enum class TShipmentOf { Order, Bill };
    // The shipment of the row's order or bill at WMSWarehouseCode into the shipment fields and lines: Found,
    // Refused, Unread (its box shown is the only word), or Missing (also for an empty reply).
    TAnswer QueryShipments(TDataSet& row, TShipmentOf of);
    // Writes carrier and waybill of the shipped order of the row (TradeID, TradeNo, WMSWarehouseCode); false
    // when its query is refused.
    bool ApplyTradeDelivery(TDataSet& order, core::TCarrierCodes& carriers);
    void InsertOrderConfirm();
    void InsertOrderConfirmDetail(const TStockOutDetails& line);
    // The shipment and its lines into the confirmation tables. Database errors reach the caller; what was
    // written before one stays.
    void StoreShipment();
    // The stock-out dialog of the shipment just read, or its not-found form for the row's number.
    void ShowShipment(const std::string& caption, bool found, TDataSet& row, const std::string& number);

    bool SendStockIn(TDataSet& header, TDataSet& lines, const core::TBillCause& cause);
    bool SendStockInCancel(TDataSet& bill);
    bool SendTrade(TDataSet& order, TDataSet& lines);
    bool SendTradeCancel(TDataSet& order);
    bool SendStockOut(TDataSet& bill, TDataSet& lines, const core::TBillCause& cause);
    bool SendStockOutCancel(TDataSet& bill);

    std::string BuildReceiptXml(TDataSet& header, TDataSet& lines, const core::TBillCause& cause);
    std::string BuildReceiptCancelXml(TDataSet& bill);
    std::string BuildTradeXml(TDataSet& order, TDataSet& lines);
    std::string BuildTradeCancelXml(TDataSet& order);
    std::string BuildStockOutXml(TDataSet& bill, TDataSet& lines, const core::TBillCause& cause);
    std::string BuildStockOutCancelXml(TDataSet& bill);

    // Company, WareHouse and the bill's or order's number: every cancel document.
    std::string BuildCancelXml(const char* rootName, const char* idElement, const std::string& id,
                               const std::string& wareHouse, const char* logCaption) const;
};

// Runs the statement with each of its named parameters set to its text. Database errors reach the caller.
void ExecWithTexts(const std::string& sql, std::initializer_list<std::pair<const char*, std::string>> texts);

// Writes one line of a stored receipt or shipment into its detail table ("Insert into " + table + the column
// list): the document's company, warehouse and id (idColumn), the line's ItemCode, ItemName, ItemCount (0
// when empty) and ItemStatus (1 for "1", else 0). Database errors reach the caller.
void InsertConfirmDetail(const std::string& table, const char* idColumn, const std::string& company,
                         const std::string& wareHouse, const std::string& id, const TStockInDetails& line);

}  // namespace ttx
