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

TtxService::TtxService() : ProviderService("/ttx/wms", ReadTtxRequest, Answer(200, TtxSuccess())) {
    ProviderService::SetHandler([this](const TtxRequest& request) { return Reply(request); });
}

void TtxService::Push(std::string body) { Push(Answer(200, std::move(body))); }

void TtxService::SetQueryAnswer(const std::string& subject, const std::string& id, std::string body) {
    std::lock_guard lock(mutex_);
    queries_[{subject, id}] = std::move(body);
}

void TtxService::SetHandler(std::function<std::string(const TtxRequest&)> handler) {
    ProviderService::SetHandler(
        [handler = std::move(handler)](const TtxRequest& request) { return Answer(200, handler(request)); });
}

Answer TtxService::Reply(const TtxRequest& request) const {
    const std::string subject = request.raw.Header("Subject");
    if (subject.rfind("Get", 0) != 0) return Answer(200, TtxSuccess());
    std::lock_guard lock(mutex_);
    auto found = queries_.find({subject, request.raw.Header("ID")});
    if (found != queries_.end()) return Answer(200, found->second);
    return Answer(200, std::string(kDeclaration) + "<Response/>");
}

}  // namespace fake
