#pragma once
// The HT plug-in object.

#include <cstdint>
#include <memory>
#include <string>

#include "core/global.h"
#include "ht/protocol.h"

namespace ht {

class TWMSImpl final : public core::TPluginObject {
public:
    TWMSImpl();
    ~TWMSImpl();

    void Init(TApplication* application, HostDatabase* database, std::int32_t reserved, HostSession* session,
              HostServices* services) override;
    forms::TForm* ShowSettings() override;
    bool SubmitStockIn(std::int32_t stockInId) override;
    bool CancelStockIn(std::int32_t stockInId) override;
    void QueryStockInStatus(std::int32_t stockInId) override;
    bool CheckStockInAudit(std::int32_t stockInId) override;
    bool SubmitTrade(std::int32_t tradeId) override;
    bool CancelTrade(std::int32_t tradeId) override;
    void QueryTradeStatus(std::string tradeIds) override;
    bool DeliverTrade(std::int32_t tradeId) override;
    void TrackTradeStatus(std::int32_t tradeId) override;
    bool SubmitStockOut(std::int32_t stockOutId) override;
    void QueryStockOutStatus(std::int32_t stockOutId) override;
    bool CheckStockOutAudit(std::int32_t stockOutId) override;
    bool CancelStockOut(std::int32_t stockOutId) override;

    std::string WMSHTURL;
    std::string WMSHTPartnerId;
    std::string WMSHTPartnerKey;  // signs every request; never sent, never logged
    std::string WMSHTWAREHOUSEID;
    std::string WMSHTCUSTOMERID;

    const std::unique_ptr<core::TWMSAPI> WMSAPI;

    std::string StockInStatus;   // the state code QueryStockInStatus read last
    std::string StockOutStatus;  // the state code QueryStockOutStatus read last

private:
    // Opens the bill's row; false when the id has none.
    bool BillExists(const char* table, const char* idColumn, std::int32_t id);

    // Signs the document, posts it to the service and checks the reply. Only the reply check is guarded:
    // errors of the document or the body reach the operation.
    bool SendRequest(const std::string& bizData, const char* serviceType, const char* msgType,
                     const std::string& msgId, const TReplyWords& words);

    bool SendTrade(TDataSet& order, TDataSet& lines);
    bool SendTradeCancel(TDataSet& order);
    std::string BuildTradeXml(TDataSet& order, TDataSet& lines);
    std::string BuildTradeCancelXml(TDataSet& order);
};

// The HT order source code of the shop's type; "OTHER" for any other type, a shop without a row and a shop id
// that is not a number.
std::string MapOrderSource(const std::string& shopId);

}  // namespace ht
