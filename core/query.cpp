/*
 * Runs SQL on the client's database through the connection that Database() returns. TStatement
 * collects named values and sends them with Exec, while the read helpers open a TQuery that closes
 * itself on return. QueryScalar and QueryRecordCount log database errors and return an empty
 * result, whereas GetCfgValue and the statements let them through.
 */
#include "core/query.h"

#include <exception>

#include "core/debuglog.h"
#include "platform/text/text.h"

namespace core {

TExecInfo ExecSql(const std::string& sql) { return Database().ExecSQL(sql, nullptr, 0); }

// Each binder returns the statement itself, so bindings can be chained up to Exec.
TStatement& TStatement::String(const std::string& name, std::string value) {
    params_.ParamByName(name).SetString(std::move(value));
    return *this;
}

TStatement& TStatement::Currency(const std::string& name, std::string value) {
    params_.ParamByName(name).SetCurrency(std::move(value));
    return *this;
}

TStatement& TStatement::Integer(const std::string& name, std::string value) {
    params_.ParamByName(name).SetInteger(std::move(value));
    return *this;
}

TStatement& TStatement::Integer(const std::string& name, long long value) {
    params_.ParamByName(name).SetInteger(value);
    return *this;
}

TExecInfo TStatement::Exec() { return Database().ExecSQL(sql_, &params_, 0); }

std::string QueryScalar(const std::string& sql) {
    if (text::Trim(sql).empty()) return "";
    try {
        TQuery query(sql);
        TDataSet& ds = query.DataSet();
        // The select must name its column "value", as in "select count(*) as value from T". A
        // caller cannot tell an empty field from a missing row or an error.
        return ds.IsEmpty() ? std::string() : ds.FieldByName("value").AsString();
    } catch (const std::exception& e) {
        WriteDebugLog(std::string("数据库操作异常：") + e.what() + " SQL=" + sql);
        return "";
    }
}

int QueryRecordCount(const std::string& sql) {
    if (text::Trim(sql).empty()) return 0;
    // Stays 0 when opening the query throws, so a failed read looks like an empty result.
    int count = 0;
    try {
        TQuery query(sql);
        count = query.DataSet().RecordCount();
    } catch (const std::exception& e) {
        WriteDebugLog(std::string("数据库操作异常：") + e.what());
    }
    return count;
}

std::string GetCfgValue(const std::string& key) {
    TQuery query("select CfgValue from G_Cfg_Sys where CfgKey=" + QuotedStr(key));
    // The rows belong to query and are closed with it, so the field's text is taken before the
    // function returns.
    TDataSet& ds = query.DataSet();
    return ds.IsEmpty() ? std::string() : ds.FieldByName("CfgValue").AsString();
}

std::string QuotedStr(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        // Doubling keeps a quote from ending the literal early: a'b becomes 'a''b'.
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

}  // namespace core
