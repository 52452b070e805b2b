// Every statement of the HT submits, cancels and batch query failing in turn (tests/support/fault_loop.h).

#include <gtest/gtest.h>

#include "ht_fixture.h"
#include "tests/support/fault_loop.h"

namespace httest {
namespace {

using support::TFault;

class HtFaults : public HtBills {
protected:
    // The seeded order and bills; for the batch also order 2, which has no pushed state, while order 1 has
    // shipped with carrier SFEXPRESS.
    void Seed(bool shipped) {
        SeedOrder(h);
        NextCase(shipped ? "insert into G_Trade_TradeList(TradeID, TradeNo) values(2, 'T2');"
                           "insert into G_Wms_HT_SalesOrder(orderCode, orderStatus, logisticsProviderCode,"
                           " shippingOrderNo) values(' T20240101-1 ', 'DELIVERED', 'SFEXPRESS', 'SF001')"
                         : "");
    }
};

TEST_F(HtFaults, EveryFailingStatementReachesTheUserAsTheOperationPromises) {
    auto seed = [this] { Seed(false); };
    const std::vector<support::TFaultOperation> operations = {
        // The shop name is a single value: a failed read is empty.
        {"SubmitTrade",
         seed,
         [this] { return h->SubmitTrade(1); },
         {{"FROM G_Cfg_ShopList", TFault::Logged}}},
        {"CancelTrade", seed, [this] { return h->CancelTrade(1); }, {}},
        // The sales return: its sender is read while the document is built.
        {"SubmitStockIn", seed, [this] { return h->SubmitStockIn(2); }, {}},
        {"CancelStockIn", seed, [this] { return h->CancelStockIn(1); }, {}},
        {"SubmitStockOut", seed, [this] { return h->SubmitStockOut(1); }, {}},
        {"CancelStockOut", seed, [this] { return h->CancelStockOut(1); }, {}},
        // The carrier look-up and the update of one order are dropped; the batch goes on.
        {"QueryTradeStatus",
         [this] { Seed(true); },
         [this] { return h->QueryTradeStatus("1,2"), true; },
         {{"from G_Wms_HT_LogisticInfo", TFault::Dropped}, {"Update G_Trade_TradeList", TFault::Dropped}}},
    };
    support::RunFaultLoop({h, [this] { return service.Count(); }, "HTLog"}, operations);
}

}  // namespace
}  // namespace httest
