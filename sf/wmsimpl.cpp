#include "sf/wmsimpl.h"

#include "sf/sysinfo.h"
#include "sf/wmsinfo.h"

namespace sf {

TWMSImpl::TWMSImpl() = default;
TWMSImpl::~TWMSImpl() = default;

void TWMSImpl::Init(TApplication* application, HostDatabase* database, std::int32_t reserved,
                    HostSession* session, HostServices*) {
    forms::SetApplication(application);
    Database = database;
    core::THostLink* link = core::HostLink();
    link->Database = database;
    link->Reserved = reserved;
    link->Session = session;

    WMSSFURL = core::GetCfgValue("WMSSFURL");
    WMSSFUSERNAME = core::GetCfgValue("WMSSFUSERNAME");
    WMSSFPASSWORD = core::GetCfgValue("WMSSFPASSWORD");
    WMSSFWAREHOUSEID = core::GetCfgValue("WMSSFWAREHOUSEID");
    WMSSFCUSTOMERID = core::GetCfgValue("WMSSFCUSTOMERID");
    WMSSFCUSTID = core::GetCfgValue("WMSSFCUSTID");

    TSysInfo& info = *SysInfo;
    info.Database = database;
    info.Reserved = reserved;
    info.Session = session;
    info.WMSInfo = {WMSSFURL, WMSSFUSERNAME, WMSSFPASSWORD, WMSSFWAREHOUSEID, WMSSFCUSTOMERID, WMSSFCUSTID, ""};
}

forms::TForm* TWMSImpl::ShowSettings() {
    core::Database();  // the window reads the client's database
    auto* form = new TfrmWMSSFInfo(nullptr);
    form->WMSSFURL = WMSSFURL;
    form->WMSSFUSERNAME = WMSSFUSERNAME;
    form->WMSSFPASSWORD = WMSSFPASSWORD;
    form->WMSSFWAREHOUSEID = WMSSFWAREHOUSEID;
    form->WMSSFCUSTOMERID = WMSSFCUSTOMERID;
    form->WMSSFCUSTID = WMSSFCUSTID;
    try {
        form->LoadSettings();
    } catch (...) {
        delete form;
        throw;
    }
    return form;
}

bool TWMSImpl::BillExists(const char* table, const char* idColumn, std::int32_t id) {
    EnsureDebugFlag();
    core::TQuery bill(std::string("select * from ") + table + " where " + idColumn + "=" + text::IntToStr(id));
    return !bill->IsEmpty();
}

bool TWMSImpl::SubmitStockIn(std::int32_t id) { return BillExists("G_Stock_StockIN", "StockINID", id) && false; }
bool TWMSImpl::CancelStockIn(std::int32_t id) { return BillExists("G_Stock_StockIN", "StockINID", id) && false; }
void TWMSImpl::QueryStockInStatus(std::int32_t id) { BillExists("G_Stock_StockIN", "StockINID", id); }
bool TWMSImpl::CheckStockInAudit(std::int32_t id) {
    return BillExists("G_Stock_StockIN", "StockINID", id) && false;
}
bool TWMSImpl::SubmitTrade(std::int32_t id) { return BillExists("G_Trade_TradeList", "TradeID", id) && false; }
bool TWMSImpl::CancelTrade(std::int32_t id) { return BillExists("G_Trade_TradeList", "TradeID", id) && false; }
void TWMSImpl::QueryTradeStatus(std::string) { EnsureDebugFlag(); }
bool TWMSImpl::DeliverTrade(std::int32_t id) { return BillExists("G_Trade_TradeList", "TradeID", id) && false; }
void TWMSImpl::TrackTradeStatus(std::int32_t id) { BillExists("G_Trade_TradeList", "TradeID", id); }
bool TWMSImpl::SubmitStockOut(std::int32_t id) { return BillExists("G_Stock_StockOut", "StockOutID", id) && false; }
void TWMSImpl::QueryStockOutStatus(std::int32_t id) { BillExists("G_Stock_StockOut", "StockOutID", id); }
bool TWMSImpl::CheckStockOutAudit(std::int32_t id) {
    return BillExists("G_Stock_StockOut", "StockOutID", id) && false;
}
bool TWMSImpl::CancelStockOut(std::int32_t id) { return BillExists("G_Stock_StockOut", "StockOutID", id) && false; }

}  // namespace sf
