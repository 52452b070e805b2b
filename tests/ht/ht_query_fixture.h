#pragma once
// The HT query suites' fixture: the stock bills ready, a session for the host commands, and the states the
// service pushed written straight into the client's tables.

#include <string>
#include <vector>

#include "tests/ht/ht_fixture.h"

namespace httest {

// The stock bills under a session of user "user" in shop 7; Pushed writes a state as the service pushes it.
class HtStates : public HtBills {
protected:
    void SetUp() override {
        HtBills::SetUp();
        h.Session().SessionText = "user,shop(7)";
    }
    // The session text as every host command carries it.
    static constexpr const char* kSession = "user[_DH_]shop[_ZKH_]7[_YKH_]";

    static std::string Quoted(const std::string& value) {
        std::string out = "'";
        for (char c : value) out += c == '\'' ? std::string("''") : std::string(1, c);
        return out + "'";
    }
    // A pushed header and its product lines (skuCode, good, defective).
    std::string Pushed(const std::string& table, const std::string& code, const std::string& state,
                       const support::Rows& lines = {}) {
        const bool asn = table == "Asn", rma = table == "Rma";
        const std::string prefix = asn ? "asn" : rma ? "rma" : "order";
        const std::string header = "G_Wms_HT_" + table + "Order";
        std::string sql = "insert into " + header + "(" + prefix + "Code, " + prefix +
                          "Status, note) values(" + Quoted(code) + ", " + Quoted(state) + ", '按时到货');";
        for (const auto& line : lines)
            sql += "insert into " + header + "Products(" + prefix +
                   "Code, skuCode, normalQuantity, defectiveQuantity) values(" + Quoted(code) + ", " +
                   Quoted(line[0]) + ", " + line[1] + ", " + line[2] + ");";
        return sql;
    }
};

// The columns of a pushed bill's product lines as the state dialogs list them.
inline const std::vector<std::string> kColumns = {"商品SKU编码", "商品名称", "良品数量", "不良品数量"};

}  // namespace httest
