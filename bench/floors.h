#pragma once
// The floors of the submit benchmark, written on the plain libraries (libcurl, pugixml, iconv, OpenSSL and
// the client's database accessor, as a plug-in reaches it) without platform/ or core/: each does the work a
// correct operation of its provider cannot skip, and no more. A submit reads the same statements, builds the
// same document (the tree freed once written out), encodes and signs it the provider's way into a body built
// once (a sign digested in its parts, not over a joined copy), writes the log lines that are written whatever
// the debug switch says (the day's file kept open for the operation, a line written in its parts, converted
// as it is written), makes one post on a connection of its own, reads the reply as the provider's check
// must, and writes the flag. A status batch reads the listed orders in one statement, looks each carrier
// code up once, posts each order's query on one kept handle (a connection the service keeps serves the next
// query) and writes each shipped order back. The debug switch is off, so the lines written only while it is
// on are not written.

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

// QueryTradeStatus of the listed orders (a comma list of ids); each returns the orders written back.
int QueryTradesSf(const TFloor& floor, const TSfAccount& account, const std::string& custId,
                  const std::string& ids);
int QueryTradesHt(const TFloor& floor, const std::string& ids);
int QueryTradesEms(const TFloor& floor, const std::string& ids);
int QueryTradesTtx(const TFloor& floor, const std::string& ownerCode, const std::string& ids);

// The form encoding every provider uses (letters and digits kept, white space "+", every other byte %XX), and
// the length of its result, without building it: an SF or HT document is refused when this exceeds 99,999.
std::string UrlEncode(const std::string& text);
std::size_t UrlEncodedLength(const std::string& text);
constexpr std::size_t kEncodeLimit = 99999;

}  // namespace floors
