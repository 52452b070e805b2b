// The pushed EMS stock-in states through the real plug-in: the receipt confirmation shown, and the audit
// checks of stock-in and stock-out bills, one table of both kinds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ems/ems_query_fixture.h"

namespace {

using emstest::EmsStates;
using support::Rows;

class EmsStockInQuery : public EmsStates {};

TEST_F(EmsStockInQuery, StockInStatusShowsTheConfirmation) {
    h.Exec(
        "insert into G_Stock_StockIN(StockINID, BillID, theCause) values(5, 'RK005', '采购入库');"
        "insert into G_Wms_EMS_StockInConfirm(asn_id) values('RK001'), ('RK002'), ('RK003'), ('RK004');"
        "insert into G_Wms_EMS_StockInConfirm_Detail(asn_id, sku_code, count, junk_count) values"
        " ('RK001', 'SKU11', 5, 0), ('RK001', 'X9', 1, 1)");
    h->QueryStockInStatus(1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].dialog.caption, "采购入库查询");
    EXPECT_EQ(support::Values(shown_[0].dialog), (std::vector<std::string>{"RK001", "已收货"}));
    EXPECT_EQ(shown_[0].dialog.rows, (Rows{{"SKU11", "茶杯", "5", "0"}, {"X9", "", "1", "1"}}));

    struct Case {
        int id;
        const char* caption;
    } cases[] = {{2, "退货入库查询"}, {3, "调拨入库查询"}, {4, "其它入库查询"}};
    for (const Case& c : cases) {
        NextCase();
        h->QueryStockInStatus(c.id);
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0].dialog.caption, c.caption);
        EXPECT_TRUE(shown_[0].dialog.rows.empty()) << "a confirmation without lines";
    }
    NextCase();
    h->QueryStockInStatus(5);
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(h.BoxTexts(),
              (std::vector<std::string>{"[提示] WMS系统没有推送给Zembrin入库单收货确认记录,请确认!"}));
    NextCase();
    h->QueryStockInStatus(99);
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(h.App().boxes.empty());
}

// A stock-in bill is received, a stock-out bill delivered, once the warehouse pushed its confirmation and
// the client ran its command for the bill; the second argument is the bill's id, not its number.
TEST_F(EmsStockInQuery, AuditsAskTheClientOnceTheWarehouseConfirmed) {
    h.Exec(
        "insert into G_Wms_EMS_StockInConfirm(asn_id) values('RK002');"
        "insert into G_Wms_EMS_StockOutConfirm(order_id) values('CK002')");
    const struct {
        const char* command;
        bool (IDodUvef::*check)(std::int32_t);
        int passing;          // a stock-take, a sales stock-out: passes at once
        const char* missing;  // bill 1 has no confirmation
        const char* refusal;
    } kinds[] = {
        {"WMSEMSStockInCancel", &IDodUvef::CheckStockInAudit, 4,
         "[提示] 入库单号: RK001暂无WMS入库单收货确认回传记录,需WMS系统推送数据",
         "[提示] WMS系统该入库单可能还不是已收货状态,不能审核!"},
        {"WMSEMSStockOutCancel", &IDodUvef::CheckStockOutAudit, 3,
         "[提示] 出库单号: CK001暂无WMS出库单出库确认回传记录,需WMS系统推送数据",
         "[提示] WMS系统中出库单可能还未出库,不能审核"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.command);
        RunChecks(k.command, k.check,
                  {
                      {"no bill", 99, "1", false, {}, false},
                      {"passes at once", k.passing, "1", true, {}, false},
                      {"confirmed, the client agrees", 2, "1", true, {}, true},
                      // The warehouse confirmed the bill: the client's refusal is the only word.
                      {"confirmed, the client refuses", 2, "单据已审核", false, {"[提示] 单据已审核"}, true},
                      {"no confirmation", 1, "1", false, {k.missing, k.refusal}, false},
                  });
    }
}

}  // namespace
