#pragma once
// The one fake provider service the per-provider fakes are made of: a recording HTTP service on one path that
// takes each request apart the provider's way and answers from a queue, then a handler, then a default. Any
// other path is answered 404, as a real service answers an address it does not serve.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/fake_http.h"

namespace fake {

// A text (UTF-8) as the content of an XML element: "&", "<" and ">" escaped.
inline std::string XmlText(const std::string& utf8) {
    std::string out;
    for (char c : utf8) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

template <class TRequest>
class ProviderService {
public:
    using Read = std::function<TRequest(const Request&)>;
    using Handler = std::function<Answer(const TRequest&)>;
    // Answers a request before the queue is asked (a sign that does not match), or leaves it to the queue.
    using Screen = std::function<std::optional<Answer>(const TRequest&)>;

    ProviderService(std::string path, Read read, Answer defaultAnswer, Screen screen = nullptr)
        : path_(std::move(path)),
          read_(std::move(read)),
          screen_(std::move(screen)),
          default_(std::move(defaultAnswer)) {
        http_.SetHandler([this](const Request& request) { return Serve(request); });
    }
    ProviderService(const ProviderService&) = delete;
    ProviderService& operator=(const ProviderService&) = delete;

    std::string Url() const { return http_.Url(path_); }

    // Each request on its path takes the next queued answer; when the queue is empty the handler answers, and
    // without a handler the default answer.
    void Push(Answer answer) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(answer));
    }
    void SetHandler(Handler handler) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }
    void SetDefault(Answer answer) {
        std::lock_guard lock(mutex_);
        default_ = std::move(answer);
    }

    // The requests so far, taken apart, oldest first.
    std::vector<TRequest> Requests() const {
        std::vector<TRequest> out;
        for (const Request& request : http_.Requests()) out.push_back(read_(request));
        return out;
    }
    // The newest request; raises when there is none.
    TRequest Last() const {
        std::vector<Request> requests = http_.Requests();
        if (requests.empty()) throw std::runtime_error("the fake service got no request at " + path_);
        return read_(requests.back());
    }
    std::size_t Count() const { return http_.Requests().size(); }

    HttpService& Http() { return http_; }

private:
    Answer Serve(const Request& request) {
        if (request.path != path_) return Answer(404, "<html><body>Not Found</body></html>", "text/html");
        std::optional<TRequest> read;
        if (screen_) {
            read = read_(request);
            if (std::optional<Answer> answer = screen_(*read)) return *answer;
        }
        Handler handler;
        {
            std::lock_guard lock(mutex_);
            if (!queue_.empty()) {
                Answer answer = std::move(queue_.front());
                queue_.pop_front();
                return answer;
            }
            if (!handler_) return default_;
            handler = handler_;
        }
        if (!read) read = read_(request);
        return handler(*read);
    }

    const std::string path_;
    const Read read_;
    const Screen screen_;
    mutable std::mutex mutex_;
    std::deque<Answer> queue_;
    Handler handler_;
    Answer default_;
    HttpService http_;  // last: it serves until destroyed, and it goes first
};

}  // namespace fake
