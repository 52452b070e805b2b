#pragma once
// A fake TTX warehouse service: it reads the message headers and the percent-encoded document as the real
// service does, records what it read and answers from a script. A demo or a test starts it with
// `fake::TtxService service;` and sets TTXWMSURL to service.Url(); it serves until destroyed.

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/fake_http.h"

namespace fake {

// One request as the TTX service read it.
struct TtxRequest {
    Request raw;
    std::string subject;      // the Subject header
    std::string messageFrom;  // the Message-From header
    std::string document;     // the decoded body: the XML document, UTF-8 as sent ("" for a query)
};

class TtxService {
public:
    TtxService();

    std::string Url() const { return http_.Url("/ttx/wms"); }

    // The next answers, in order (UTF-8 bodies). Once they run out, a query is answered from the answers set
    // for its subject and ID header, else with a document holding nothing; a document request is accepted.
    void Push(std::string body);
    void SetQueryAnswer(const std::string& subject, const std::string& id, std::string body);
    // Answers every request once the script has run out, instead of the answers above.
    void SetHandler(std::function<std::string(const TtxRequest&)> handler);

    std::vector<TtxRequest> Requests() const;
    HttpService& Http() { return http_; }

private:
    Answer Serve(const Request& request);

    mutable std::mutex mutex_;
    std::deque<std::string> script_;
    std::map<std::pair<std::string, std::string>, std::string> queries_;
    std::function<std::string(const TtxRequest&)> handler_;
    HttpService http_;  // last: it serves until destroyed, and it goes first
};

// Answers (UTF-8); code and description are system texts.
std::string TtxSuccess();
std::string TtxRefusal(const std::string& code, const std::string& description);

TtxRequest ReadTtxRequest(const Request& request);

}  // namespace fake
