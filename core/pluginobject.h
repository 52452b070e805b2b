#pragma once
// What every plug-in object shares: the debug switch, read once, and its log lines.

#include <cstdint>
#include <string>

#include "core/client.h"
#include "core/debuglog.h"

// Declares, in a plug-in object's class, the client's operations but GetInfoText (IDodUvef, in its order),
// which every provider defines in its own files: Init and ShowSettings in wmsimpl.cpp, SubmitTrade and
// CancelTrade in trade.cpp, QueryTradeStatus, DeliverTrade and TrackTradeStatus in tradequery.cpp, and so on
// for the stock-in and stock-out bills.
#define WMS_CLIENT_OPERATIONS                                                           \
    void Init(TApplication* application, HostDatabase* database, std::int32_t reserved, \
              HostSession* session, HostServices* services) override;                   \
    forms::TForm* ShowSettings() override;                                              \
    bool SubmitStockIn(std::int32_t stockInId) override;                                \
    bool CancelStockIn(std::int32_t stockInId) override;                                \
    void QueryStockInStatus(std::int32_t stockInId) override;                           \
    bool CheckStockInAudit(std::int32_t stockInId) override;                            \
    bool SubmitTrade(std::int32_t tradeId) override;                                    \
    bool CancelTrade(std::int32_t tradeId) override;                                    \
    void QueryTradeStatus(std::string tradeIds) override;                               \
    bool DeliverTrade(std::int32_t tradeId) override;                                   \
    void TrackTradeStatus(std::int32_t tradeId) override;                               \
    bool SubmitStockOut(std::int32_t stockOutId) override;                              \
    void QueryStockOutStatus(std::int32_t stockOutId) override;                         \
    bool CheckStockOutAudit(std::int32_t stockOutId) override;                          \
    bool CancelStockOut(std::int32_t stockOutId) override;

namespace core {

// What every plug-in object shares: the debug switch, read once at the first operation that reads it.
class TPluginObject : public IDodUvef {
public:
    std::string GetInfoText() override { return ""; }

    void EnsureDebugFlag() {
        if (debugFlagRead_) return;
        debugFlagRead_ = true;
        IsDebug = LoadDebugFlag();
    }

    // The request document's text, logged after the caption while the debug switch is on (LoggedDocument).
    std::string LoggedDocument(const xml::Document& doc, const std::string& caption) const {
        return core::LoggedDocument(doc, IsDebug, caption);
    }

    bool IsDebug = false;

protected:
    ~TPluginObject() = default;

private:
    bool debugFlagRead_ = false;  // set once the switch has been read for this object
};

}  // namespace core
