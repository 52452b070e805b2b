// Every statement of the EMS submits, cancels and batch query failing in turn (tests/support/fault_loop.h).

#include <gtest/gtest.h>

#include "ems_fixture.h"
#include "tests/support/fault_loop.h"

namespace emstest {
namespace {

using support::TFault;

class EmsFaults : public EmsClient {
protected:
    // The seeded bills; for the batch also order 2, which has no pushed state, while order 1 has shipped
    // with carrier SF and a package.
    void Seed(bool shipped) {
        ReseedBills(h);
        h.Exec("delete from G_Wms_EMS_OrderConfirm; delete from G_Wms_EMS_OrderConfirm_Package");
        if (shipped)
            h.Exec(
                "insert into G_Trade_TradeList(TradeID, TradeNo) values(2, 'T1002');"
                "insert into G_Wms_EMS_OrderConfirm(order_id, status, operate_time, LogisticProviderId)"
                " values('T1001', 'SHIP', '2026-12-15 11:00:00', 'SF');"
                "insert into G_Wms_EMS_OrderConfirm_Package(order_id, mailno) values('T1001', 'EMS001')");
    }
};

TEST_F(EmsFaults, EveryFailingStatementReachesTheUserAsTheOperationPromises) {
    const auto operations = support::BillOperations(
        h, [this] { Seed(false); }, [this] { Seed(true); },
        {
            // The carrier look-up and the update of one order are dropped; the batch goes on.
            {"QueryTradeStatus",
             {{"from G_Wms_EMS_LogisticInfo", TFault::Dropped},
              {"Update G_Trade_TradeList", TFault::Dropped}}},
        });
    support::RunFaultLoop({h, [this] { return service.Count(); }, "EMSLog"}, operations);
}

}  // namespace
}  // namespace emstest
