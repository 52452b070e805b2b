/*
 * Answers HTTP requests from a script, a handler or stored query answers, tried in that order by
 * Serve. The setters may be called while the service runs, since mutex_ guards the three sources
 * they fill. Parsed requests are not kept: ReadTtxRequest works on the raw ones, for the handler
 * and again at each call of Requests.
 */
#include "tests/support/fake_ttx.h"

#include "platform/text/text.h"

namespace fake {
namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

}  // namespace

std::string TtxSuccess() {
    return std::string(kDeclaration) + "<Response><Success>true</Success></Response>";
}

std::string TtxRefusal(const std::string& code, const std::string& description) {
    return std::string(kDeclaration) + "<Response><Success>false</Success><Code>" + text::ToUtf8(code) +
           "</Code><Description>" + text::ToUtf8(description) + "</Description></Response>";
}

TtxRequest ReadTtxRequest(const Request& request) {
    TtxRequest read;
    read.raw = request;
    read.subject = request.Header("Subject");
    read.messageFrom = request.Header("Message-From");
    read.document = FormDecode(request.body);
    return read;
}

TtxService::TtxService() {
    http_.SetHandler([this](const Request& request) { return Serve(request); });
}

void TtxService::Push(std::string body) {
    std::lock_guard lock(mutex_);
    script_.push_back(std::move(body));
}

void TtxService::SetQueryAnswer(const std::string& subject, const std::string& id, std::string body) {
    std::lock_guard lock(mutex_);
    queries_[{subject, id}] = std::move(body);
}

void TtxService::SetHandler(std::function<std::string(const TtxRequest&)> handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

Answer TtxService::Serve(const Request& request) {
    std::unique_lock lock(mutex_);
    if (!script_.empty()) {
        Answer answer(200, std::move(script_.front()));
        script_.pop_front();
        return answer;
    }
    if (handler_) {
        // The copy runs after the lock is released, so the handler may itself call Push or
        // SetHandler without a deadlock.
        auto handler = handler_;
        lock.unlock();
        return Answer(200, handler(ReadTtxRequest(request)));
    }
    const std::string subject = request.Header("Subject");
    // A query is a Subject that begins with Get; one with Get further in is accepted as a
    // document.
    if (subject.rfind("Get", 0) != 0) return Answer(200, TtxSuccess());
    auto found = queries_.find({subject, request.Header("ID")});
    // The stored answer stays in the map, unlike a script entry, so a repeated query gets it
    // again.
    if (found != queries_.end()) return Answer(200, found->second);
    return Answer(200, std::string(kDeclaration) + "<Response/>");
}

std::vector<TtxRequest> TtxService::Requests() const {
    std::vector<TtxRequest> read;
    for (const Request& request : http_.Requests()) read.push_back(ReadTtxRequest(request));
    return read;
}

}  // namespace fake
