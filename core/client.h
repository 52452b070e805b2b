#pragma once
// The contract between the Zembrin client and a warehouse plug-in: the plug-in object the client calls, and
// the client objects the plug-in is handed at Init. The slot order of every class is the contract; these are
// the only declarations the client and the plug-ins share.

#include <cstdint>
#include <string>

#include "platform/data/data.h"
#include "platform/forms/forms.h"

namespace forms {
class TListView;
}

using data::TDataSet;
using data::TParameters;
using forms::TApplication;

// A result set handle of the client; 0 is none.
using THandle = std::intptr_t;

// What ExecSQL and CallHostFunction return: Reply "1" is success, any other text the message to show.
struct TExecInfo {
    std::int32_t Code = 0;
    std::string Text1;
    std::string Reply;
    std::string Text3;
    std::string Text4;
    std::string Text5;
};

// The client's session; its sixth field goes as the last argument of every host command.
struct HostSession {
    std::intptr_t Field1 = 0;
    std::intptr_t Field2 = 0;
    std::intptr_t Field3 = 0;
    std::intptr_t Field4 = 0;
    std::intptr_t Field5 = 0;
    std::string SessionText;
};

// The client's database accessor. Statements and texts are in the system code page; a failed statement raises
// data::EDatabaseError.
class WMS_EXPORT HostDatabase {
public:
    virtual void Reserved1() = 0;
    virtual void Reserved2() = 0;
    virtual THandle OpenQuery(const std::string& sql, std::int32_t reserved1, std::int32_t reserved2) = 0;
    virtual TExecInfo ExecSQL(const std::string& sql, TParameters* params, std::int32_t reserved) = 0;
    virtual THandle OpenPagedQuery(const std::string& command, std::int32_t reserved) = 0;
    virtual TExecInfo CallHostFunction(const std::string& command, std::int32_t reserved) = 0;
    virtual void Reserved7() = 0;
    virtual void Reserved8() = 0;
    // The open result set on its first row.
    virtual TDataSet* GetDataSet(THandle handle) = 0;
    virtual void CloseQuery(THandle handle) = 0;

protected:
    ~HostDatabase() = default;
};

// A support object the client hands out through HostServices.
class WMS_EXPORT HostSupport {
public:
    virtual void Reserved1() = 0;
    // The list is the plug-in's own list view; a client reads it through its Qt base class.
    virtual void ExportList(TApplication* application, forms::TListView* listView) = 0;

protected:
    ~HostSupport() = default;
};

// The client's service object (read only by a plug-in that asks the client for its services).
class WMS_EXPORT HostServices {
public:
    // The support object of the client support library of that file name, or nullptr.
    virtual HostSupport* LoadSupport(const std::string& libraryFileName) = 0;

protected:
    ~HostServices() = default;
};

// The plug-in object: sixteen operations in this order.
class WMS_EXPORT IDodUvef {
public:
    virtual std::string GetInfoText() = 0;
    virtual void Init(TApplication* application, HostDatabase* database, std::int32_t reserved,
                      HostSession* session, HostServices* services) = 0;
    virtual forms::TForm* ShowSettings() = 0;
    virtual bool SubmitStockIn(std::int32_t stockInId) = 0;
    virtual bool CancelStockIn(std::int32_t stockInId) = 0;
    virtual void QueryStockInStatus(std::int32_t stockInId) = 0;
    virtual bool CheckStockInAudit(std::int32_t stockInId) = 0;
    virtual bool SubmitTrade(std::int32_t tradeId) = 0;
    virtual bool CancelTrade(std::int32_t tradeId) = 0;
    virtual void QueryTradeStatus(std::string tradeIds) = 0;
    virtual bool DeliverTrade(std::int32_t tradeId) = 0;
    virtual void TrackTradeStatus(std::int32_t tradeId) = 0;
    virtual bool SubmitStockOut(std::int32_t stockOutId) = 0;
    virtual void QueryStockOutStatus(std::int32_t stockOutId) = 0;
    virtual bool CheckStockOutAudit(std::int32_t stockOutId) = 0;
    virtual bool CancelStockOut(std::int32_t stockOutId) = 0;

protected:
    ~IDodUvef() = default;
};

// The one export of every plug-in.
extern "C" {
using QueryInterFaceFunc = IDodUvef* (*)();
}
