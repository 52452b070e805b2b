#pragma once
// The SF client of the query tests: warehouse 3 mapped to SZ01, the rows the queries read, and every result
// dialog as it stood when it went modal.

#include <QTreeWidget>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "sf_fixture.h"
#include "tests/support/fake_sf_query.h"
#include "tests/support/shown_dialog.h"

namespace sftest {

using support::ReadDialog;
using support::Rows;
using support::ShownDialog;
using support::TreeRows;
using support::Values;

class SfQueryTest : public SfTest {
protected:
    void SetUp() override {
        SfTest::SetUp();
        h.App().onModal = [this](forms::TForm& form) {
            dialogs.push_back(ReadDialog(form));
            return forms::mrClose;
        };
        MapWarehouse(3, "SZ01");
    }

    // A client warehouse and its SF code; nullptr: no mapping row.
    void MapWarehouse(int warehouseId, const char* code) {
        h.Exec("delete from G_Wms_SF_WareHouseList where WarehouseID=" + text::IntToStr(warehouseId));
        if (code)
            h.Exec("insert into G_Wms_SF_WareHouseList(WarehouseID, WMSWarehouseCode) values(" +
                   text::IntToStr(warehouseId) + ", '" + code + "')");
    }
    void MapCarrier(int logisticId, const std::string& code) {
        h.Exec("insert into G_Wms_SF_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(" +
               text::IntToStr(logisticId) + ", " + Quoted(code) + ")");
    }

    // Bill number "R<id>" unless given.
    void AddStockIn(int id, const std::string& theCause, int warehouseId, const std::string& billId = "") {
        h.Exec("insert into G_Stock_StockIN(StockINID, BillID, theCause, WareHouseID, bWmsPost) values(" +
               text::IntToStr(id) + ", " + Quoted(billId.empty() ? "R" + text::IntToStr(id) : billId) + ", " +
               Quoted(theCause) + ", " + text::IntToStr(warehouseId) + ", 1)");
    }
    // Bill number "C<id>"; operationId names the sales order of a sales stock-out.
    void AddStockOut(int id, const std::string& theCause, int warehouseId, int operationId = 0) {
        h.Exec(
            "insert into G_Stock_StockOut(StockOutID, BillID, theCause, WareHouseID, OperationID, bWmsPost) "
            "values(" +
            text::IntToStr(id) + ", 'C" + text::IntToStr(id) + "', " + Quoted(theCause) + ", " +
            text::IntToStr(warehouseId) + ", " + text::IntToStr(operationId) + ", 1)");
    }
    // A submitted order with carrier 4 and no waybill yet.
    void AddTrade(int id, const std::string& tradeNo, int warehouseId) {
        h.Exec(
            "insert into G_Trade_TradeList(TradeID, TradeNo, WareHouseID, LogisticID, PostID, bWmsPost) "
            "values(" +
            text::IntToStr(id) + ", " + Quoted(tradeNo) + ", " + text::IntToStr(warehouseId) + ", 4, '', 1)");
    }
    // "LogisticID/PostID" of an order.
    std::string Shipment(int tradeId) {
        return h.Scalar(
            "select coalesce(LogisticID, 'null') || '/' || coalesce(PostID, 'null') from "
            "G_Trade_TradeList where TradeID=" +
            text::IntToStr(tradeId));
    }

    static std::string Quoted(const std::string& value) {
        std::string out = "'";
        for (char c : value) out += c == '\'' ? std::string("''") : std::string(1, c);
        return out + "'";
    }

    // Starts a case of a table afresh: no boxes, no dialogs, no requests counted from here.
    void NextCase() {
        h.App().boxes.clear();
        dialogs.clear();
        sent = sf.Count();
    }
    std::size_t Sent() const { return sf.Count() - sent; }

    std::vector<ShownDialog> dialogs;
    std::size_t sent = 0;
};

// The text of a refusal of the unmapped warehouse.
inline std::string WarehouseBox(const std::string& warehouseId) {
    return Box("Zembrin仓库编码: " + warehouseId + "\r\n" +
               "未设置对应的顺丰WMS仓库代码,请在“设置-仓储接口-仓库列表中设置匹配。“");
}

}  // namespace sftest
