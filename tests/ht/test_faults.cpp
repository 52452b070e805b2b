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
    auto operations = support::BillOperations(
        h, [this] { Seed(false); }, [this] { Seed(true); },
        {
            // The shop name is a single value: a failed read is empty.
            {"SubmitTrade", {{"FROM G_Cfg_ShopList", TFault::Logged}}},
            // The carrier look-up and the update of one order are dropped; the batch goes on.
            {"QueryTradeStatus",
             {{"from G_Wms_HT_LogisticInfo", TFault::Dropped},
              {"Update G_Trade_TradeList", TFault::Dropped}}},
        });
    // The sales return: its sender is read while the document is built.
    support::OperationNamed(operations, "SubmitStockIn").run = [this] { return h->SubmitStockIn(2); };
    support::RunFaultLoop({h, [this] { return service.Count(); }, "HTLog"}, operations);
}

}  // namespace
}  // namespace httest
