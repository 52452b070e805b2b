#pragma once
// A plug-in's service settings as the client keeps them in G_Cfg_Sys: one table of keys per plug-in, read by
// its TSettings::Read and shown and saved by its settings window (core::SettingEdit).

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/debuglog.h"
#include "core/query.h"
#include "core/wmsapi.h"

namespace core {

// A setting: its G_Cfg_Sys key, the member of the plug-in's settings it is read into, and whether it is a
// secret, which a save hands to the statement as a parameter instead of writing it into the statement's
// text.
template <class TSettings>
struct TSettingKey {
    const char* Key;
    std::string TSettings::*Member;
    bool Secret = false;
};

// Each key's stored value into its member, in the table's order; a key without a row reads as empty. The
// secrets read are the log's from then on (SetLogSecrets): no line shows them.
template <class TSettings, std::size_t N>
TSettings ReadSettings(const TSettingKey<TSettings> (&keys)[N]) {
    TSettings settings;
    std::vector<std::string> secrets;
    for (const TSettingKey<TSettings>& key : keys) {
        settings.*key.Member = GetCfgValue(key.Key);
        if (!key.Secret) continue;
        for (std::string& form : SecretForms(settings.*key.Member)) secrets.push_back(std::move(form));
    }
    SetLogSecrets(TLogSecrets::Settings, std::move(secrets));
    return settings;
}

// The table's entry for the member; raises std::logic_error when the table has none.
template <class TSettings, std::size_t N>
const TSettingKey<TSettings>& KeyOf(const TSettingKey<TSettings> (&keys)[N], std::string TSettings::*member) {
    for (const TSettingKey<TSettings>& key : keys)
        if (key.Member == member) return key;
    throw std::logic_error("a setting without a key");
}

}  // namespace core
