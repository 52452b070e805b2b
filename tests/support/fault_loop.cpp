#include "tests/support/fault_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/data/data.h"
#include "platform/text/text.h"

namespace support {
namespace {

// bWmsPost of every bill and order, by table and id: a flag written to the wrong bill shows too.
const char* const kFlagsSql =
    "select coalesce(group_concat(flag, ' '), '') from ("
    "select 'T' || TradeID || '=' || coalesce(bWmsPost, 'null') as flag, 1, TradeID from G_Trade_TradeList "
    "union all "
    "select 'I' || StockINID || '=' || coalesce(bWmsPost, 'null'), 2, StockINID from G_Stock_StockIN "
    "union all "
    "select 'O' || StockOutID || '=' || coalesce(bWmsPost, 'null'), 3, StockOutID from G_Stock_StockOut "
    "order by 2, 3)";

TFault FaultOf(const TFaultOperation& op, const std::string& statement) {
    for (const TFaultRule& rule : op.rules)
        if (statement.find(rule.statement) != std::string::npos) return rule.fault;
    return TFault::Raises;
}

std::size_t Occurrences(const std::string& haystack, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
        ++n;
    return n;
}

// One run of an operation on freshly seeded bills, and what it left.
struct TRun {
    bool result = false;
    bool raised = false;
    std::string error;  // the message of what was raised
    std::vector<std::string> statements;
    std::size_t posts = 0;
    std::vector<std::string> boxes;
    std::string flags;
    std::size_t logged = 0;  // lines "数据库操作异常：" + the injected failure written
};

// What had happened when a statement arrived.
struct TBefore {
    std::size_t posts = 0;
    std::size_t boxes = 0;
};

class TFaultRunner {
public:
    TFaultRunner(const TFaultSuite& suite, const TFaultOperation& op) : suite_(suite), op_(op) {}

    // The run without a failure, with the posts made and the boxes shown before each statement.
    TRun Count(std::vector<TBefore>& before) {
        return Run([&](std::size_t) {
            before.push_back({suite_.posts() - posts0_, suite_.host.App().boxes.size()});
        });
    }

    // The run with statement n (from 1) failing.
    TRun Fail(std::size_t n) {
        return Run([n](std::size_t at) {
            if (at == n) throw data::EDatabaseError(kRefusedStatement);
        });
    }

    const std::string& SeededFlags() const { return seededFlags_; }

private:
    TRun Run(const std::function<void(std::size_t)>& onStatement) {
        PluginHost& h = suite_.host;
        op_.seed();
        h.App().boxes.clear();
        seededFlags_ = h.Scalar(kFlagsSql);
        const std::string logLine = std::string("数据库操作异常：") + kRefusedStatement;
        const std::size_t logged0 = Occurrences(h.LogText(suite_.logFolder), logLine);
        const std::size_t statements0 = h.Db().Statements().size();
        posts0_ = suite_.posts();

        TRun run;
        std::size_t seen = 0;
        h.Db().OnStatement = [&](const std::string&) { onStatement(++seen); };
        try {
            run.result = op_.run();
        } catch (const std::exception& e) {
            run.raised = true;
            run.error = e.what();
        }
        h.Db().OnStatement = nullptr;

        const auto& all = h.Db().Statements();
        run.statements.assign(all.begin() + static_cast<std::ptrdiff_t>(statements0), all.end());
        run.posts = suite_.posts() - posts0_;
        run.boxes = h.BoxTexts();
        EXPECT_EQ(h.Db().OpenHandles(), 0) << "a result set was left open";
        run.flags = h.Scalar(kFlagsSql);
        run.logged = Occurrences(h.LogText(suite_.logFolder), logLine) - logged0;
        return run;
    }

    const TFaultSuite& suite_;
    const TFaultOperation& op_;
    std::string seededFlags_;
    std::size_t posts0_ = 0;
};

// The first statement that writes bWmsPost, as an index; the size of the list when there is none.
std::size_t Marking(const std::vector<std::string>& statements) {
    for (std::size_t i = 0; i < statements.size(); ++i)
        if (text::LowerCase(statements[i]).find("set bwmspost") != std::string::npos) return i;
    return statements.size();
}

// What the client hears when the flag of a bill the service accepted cannot be written: the bill named as the
// boxes name it, accepted and not recorded, so that nobody sends it again unknowingly.
std::string NotRecordedError(PluginHost& h, const std::string& marking) {
    const std::string lower = text::LowerCase(marking);
    const struct {
        const char* table;
        const char* caption;
        const char* number;
        const char* id;
    } kTables[] = {
        {"g_trade_tradelist", "订单号: ", "TradeNo", "TradeID"},
        {"g_stock_stockin", "入库单号: ", "BillID", "StockINID"},
        {"g_stock_stockout", "出库单号: ", "BillID", "StockOutID"},
    };
    for (const auto& t : kTables) {
        if (lower.find(std::string("update ") + t.table + " ") == std::string::npos) continue;
        const std::string id = marking.substr(marking.rfind('=') + 1);
        const std::string number =
            h.Scalar(std::string("select ") + t.number + " from " + t.table + " where " + t.id + "=" + id);
        const bool cancel = lower.find("set bwmspost = 2") != std::string::npos;
        return t.caption + number + (cancel ? "的取消" : "") +
               "已被WMS系统接受,但未能记入数据库,请勿重复发送: " + kRefusedStatement;
    }
    ADD_FAILURE() << "a flag written to no bill table: " << text::ToUtf8(marking);
    return "";
}

void CheckOperation(const TFaultSuite& suite, const TFaultOperation& op) {
    TFaultRunner runner(suite, op);
    std::vector<TBefore> before;
    const TRun clean = runner.Count(before);
    ASSERT_FALSE(clean.raised) << clean.error;
    ASSERT_TRUE(clean.result) << "the operation is to succeed without a failing statement";
    ASSERT_FALSE(clean.statements.empty());
    const std::string seeded = runner.SeededFlags();
    // The flag is written once the service has accepted, and only then.
    const std::size_t marking = Marking(clean.statements);
    EXPECT_EQ(marking < clean.statements.size(), clean.flags != seeded) << seeded << " -> " << clean.flags;
    if (marking < clean.statements.size()) {
        EXPECT_GT(before[marking].posts, 0u) << "marked before the post";
    }

    for (std::size_t n = 1; n <= clean.statements.size(); ++n) {
        const std::string& statement = clean.statements[n - 1];
        SCOPED_TRACE("statement " + std::to_string(n) + " of " + std::to_string(clean.statements.size()) +
                     ": " + text::ToUtf8(statement));
        const TRun run = runner.Fail(n);
        ASSERT_GE(run.statements.size(), n);
        EXPECT_EQ(run.statements[n - 1], statement) << "the run took another way before the failure";

        const TFault fault = FaultOf(op, statement);
        EXPECT_EQ(run.raised, fault == TFault::Raises) << text::ToUtf8(run.error);
        if (run.raised) {
            // Once the service has accepted the bill, the error says so and names it.
            const std::string expected =
                n - 1 == marking ? NotRecordedError(suite.host, statement) : kRefusedStatement;
            EXPECT_EQ(run.error, expected)
                << "another error than the statement's: " << text::ToUtf8(run.error);
            if (n - 1 != marking && before[n - 1].posts > 0 && marking < clean.statements.size())
                ADD_FAILURE() << "a failure after the accepted post does not say it was accepted";
        }
        if (fault == TFault::Raises) {
            // The operation ended at the failure: the posts, boxes and flags of the clean run before it.
            EXPECT_EQ(run.flags, n - 1 > marking ? clean.flags : seeded);
            EXPECT_EQ(run.posts, before[n - 1].posts);
            EXPECT_EQ(run.boxes, std::vector<std::string>(clean.boxes.begin(),
                                                          clean.boxes.begin() + before[n - 1].boxes));
            continue;
        }
        // The operation went on: the same posts, result, flags and boxes, and the failure's box or log line.
        EXPECT_EQ(run.flags, clean.flags);
        EXPECT_EQ(run.posts, clean.posts);
        EXPECT_EQ(run.result, clean.result);
        if (fault == TFault::Logged) {
            EXPECT_EQ(run.logged, 1u) << "the failure was not logged";
        }
        std::vector<std::string> boxes = run.boxes;
        if (fault == TFault::Shown) {
            const auto shown =
                std::find(boxes.begin(), boxes.end(), std::string("[提示] 异常：") + kRefusedStatement);
            EXPECT_NE(shown, boxes.end()) << "the failure was not shown";
            if (shown != boxes.end()) boxes.erase(shown);
        }
        EXPECT_EQ(boxes, clean.boxes);
    }
}

}  // namespace

std::vector<TFaultOperation> BillOperations(PluginHost& host, const std::function<void()>& seed,
                                            const std::function<void()>& seedBatch,
                                            const TFaultRules& faults) {
    PluginHost* h = &host;
    std::vector<TFaultOperation> operations = {
        {"SubmitTrade", seed, [h] { return (*h)->SubmitTrade(1); }, {}},
        {"CancelTrade", seed, [h] { return (*h)->CancelTrade(1); }, {}},
        {"SubmitStockIn", seed, [h] { return (*h)->SubmitStockIn(1); }, {}},
        {"CancelStockIn", seed, [h] { return (*h)->CancelStockIn(1); }, {}},
        {"SubmitStockOut", seed, [h] { return (*h)->SubmitStockOut(1); }, {}},
        {"CancelStockOut", seed, [h] { return (*h)->CancelStockOut(1); }, {}},
        {"QueryTradeStatus", seedBatch, [h] { return (*h)->QueryTradeStatus("1,2"), true; }, {}},
    };
    for (const auto& [name, rules] : faults) OperationNamed(operations, name).rules = rules;
    return operations;
}

TFaultOperation& OperationNamed(std::vector<TFaultOperation>& operations, const std::string& name) {
    const auto op = std::find_if(operations.begin(), operations.end(),
                                 [&](const TFaultOperation& o) { return o.name == name; });
    if (op == operations.end()) throw std::invalid_argument("no fault-loop operation " + name);
    return *op;
}

void RunFaultLoop(const TFaultSuite& suite, const std::vector<TFaultOperation>& operations) {
    for (const TFaultOperation& op : operations) {
        SCOPED_TRACE(op.name);
        CheckOperation(suite, op);
    }
}

}  // namespace support
