#pragma once
// The database-fault loop: an operation runs once to count the statements it sends through the client's
// accessor (OpenQuery and ExecSQL alike), then once for every N of them with statement N failing, each time
// on freshly seeded bills. Every run checks that no result set is left open, that a failed read is followed
// by no post, that bWmsPost changes only where the bill was accepted, and that the error reaches the user
// the way the operation reports a database error; a failed flag write after an accepted post names the bill
// as accepted and not recorded.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/plugin_host.h"

namespace support {

// How an operation reports the failure of one of its statements.
enum class TFault {
    Raises,  // the operation ends and the database error reaches the client (every statement not named)
    Logged,  // a value read as empty: "数据库操作异常：" and the error in the log, and the operation goes on
    Shown,    // the step ends with the box "异常：" and the error, and the operation goes on
    Dropped,  // the step ends without a message, and the operation goes on
};

// The statements of an operation that do not raise, by a text each of them holds; the first match counts.
struct TFaultRule {
    std::string statement;
    TFault fault;
};

struct TFaultOperation {
    std::string name;
    // Seeds the bills as the operation is to find them; the loop forgets the boxes shown before.
    std::function<void()> seed;
    // The operation, which the service accepts when no statement fails; true for one without a result.
    std::function<bool()> run;
    std::vector<TFaultRule> rules;
};

// What the loop needs of a suite.
struct TFaultSuite {
    PluginHost& host;
    // The requests the fake service has received so far.
    std::function<std::size_t()> posts;
    // The plug-in's log folder below WMSLog/.
    std::string logFolder;
};

// The message of the injected failure.
inline constexpr const char* kRefusedStatement = "Statement refused by the fault loop.";

void RunFaultLoop(const TFaultSuite& suite, const std::vector<TFaultOperation>& operations);

// The statements that do not raise, by the name of the operation they belong to.
using TFaultRules = std::map<std::string, std::vector<TFaultRule>>;

// The operations every plug-in runs through the loop: SubmitTrade, CancelTrade, SubmitStockIn, CancelStockIn,
// SubmitStockOut and CancelStockOut of bill 1 on the bills `seed` makes, then QueryTradeStatus of orders
// "1,2" on those `seedBatch` makes. A suite adds its own rows, or changes a row it runs otherwise.
std::vector<TFaultOperation> BillOperations(PluginHost& host, const std::function<void()>& seed,
                                            const std::function<void()>& seedBatch,
                                            const TFaultRules& faults);

// The operation of that name in the list.
TFaultOperation& OperationNamed(std::vector<TFaultOperation>& operations, const std::string& name);

}  // namespace support
