#include "core/wmsapi.h"

#include "core/global.h"
#include "platform/text/text.h"

namespace core {

std::unique_ptr<http::Client> TWMSAPI::CreateHttpClient(long timeoutMs) {
    http::Options options;
    options.connectTimeoutMs = timeoutMs;
    options.readTimeoutMs = timeoutMs;
    return std::make_unique<http::Client>(options);
}

std::string TWMSAPI::Post(const std::string& url, const std::string& body) {
    return style_ == TPostStyle::SF ? PostSF(url, body) : PostHT(url, body);
}

std::string MaskPassword(const std::string& body) {
    const std::string field = "&password=";
    size_t start = body.find(field);
    if (start == std::string::npos) return body;
    start += field.size();
    size_t end = body.find('&', start);
    return body.substr(0, start) + "******" + (end == std::string::npos ? "" : body.substr(end));
}

std::string TWMSAPI::PostSF(const std::string& url, const std::string& body) {
    WriteDebugLog("发送信息：URL=" + url + " Pr=" + text::FromUtf8(UrlDecode(MaskPassword(body))));
    try {
        std::string reply = CreateHttpClient(60000)->Post(url, body);
        WriteDebugLog("返回信息：" + reply);
        return reply;
    } catch (const std::exception& e) {
        WriteDebugLog(std::string("异常信息: ") + e.what());
        return std::string(kFailureMarker) + "获取接口发生异常: " + e.what();
    }
}

std::string TWMSAPI::PostHT(const std::string& url, const std::string& body) {
    try {
        return CreateHttpClient(20000)->Post(url, body);
    } catch (const std::exception&) {
        return std::string(kFailureMarker) + "获取接口发生异常！";
    }
}

}  // namespace core
