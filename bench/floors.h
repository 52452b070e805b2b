#pragma once
// The honest floors of the submit benchmark: each does, written directly and without the plug-ins'
// framework, the work a correct SubmitTrade of its provider cannot skip. It reads the same statements through
// the client's accessor, builds the same document with the same XML library, encodes and signs it the
// provider's way, writes the log lines that are written whatever the debug switch says, makes one post and
// reads the reply as the provider's check must, and writes the flag. The debug switch is off, so the lines
// written only while it is on are not written.

#include <string>

#include "core/client.h"

namespace floors {

// What the floor needs that the plug-in reads at Init: the service address and the provider's settings, and
// the folder its log lines go to.
struct TFloor {
    HostDatabase& db;
    std::string url;
    std::string logFolder;  // ends with '/'
};

struct TSfAccount {
    std::string userName, password, warehouseId, customerId;
};
struct THtAccount {
    std::string partnerId, partnerKey, warehouseId, customerId;
};
struct TEmsAccount {
    std::string appKey, keyValue, ownerCode;
};

// Each returns false when the order was refused or the reply did not accept it.
bool SubmitSf(const TFloor& floor, const TSfAccount& account, int tradeId);
bool SubmitHt(const TFloor& floor, const THtAccount& account, int tradeId);
bool SubmitEms(const TFloor& floor, const TEmsAccount& account, int tradeId);
bool SubmitTtx(const TFloor& floor, const std::string& ownerCode, int tradeId);

// The form encoding every provider uses (letters and digits kept, white space "+", every other byte %XX), and
// the length of its result, without building it: an SF or HT document is refused when this exceeds 99,999.
std::string UrlEncode(const std::string& text);
std::size_t UrlEncodedLength(const std::string& text);
constexpr std::size_t kEncodeLimit = 99999;

}  // namespace floors
