/*
 * Carries each answer from the worker thread to the main thread. Send wraps the caller's callback
 * in a completion that runs on the worker and posts a second step to the main thread, where a null
 * response is logged and the callback then runs.
 */
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/http.h"
#include "platform/http/CurlWorker.h"

namespace platform {
namespace {

// The address without its query, which may carry values that do not belong in a log.
std::string_view WithoutQuery(std::string_view url) {
    return url.substr(0, url.find_first_of("?#"));
}

}  // namespace

HttpClient::HttpClient(HttpClientSettings settings)
    : worker_(std::make_unique<CurlWorker>(settings)), alive_(std::make_shared<bool>(true)) {}

HttpClient::~HttpClient() {
    // Dropped first, so answers already posted find alive expired and skip their callbacks;
    // resetting the worker then joins its thread, after which nothing more is posted.
    alive_.reset();
    worker_.reset();
}

void HttpClient::Send(HttpRequest request, HttpCallback onDone) {
    std::string address(WithoutQuery(request.url));
    // Weak, since a strong copy held by a queued answer would keep the flag alive after the
    // client.
    std::weak_ptr<bool> alive = alive_;
    worker_->Add(std::move(request), [alive, address = std::move(address),
                                      onDone = std::move(onDone)](HttpResponsePtr response,
                                                                  std::string failure) mutable {
        std::string source = "The answer handler of " + address;
        engine::MainThread::Post(
            [alive, address = std::move(address), onDone = std::move(onDone), response = std::move(response),
             failure = std::move(failure)] {
                if (alive.expired()) return;
                if (!response) engine::Log::Warning("HTTP request to {} got no response: {}", address, failure);
                onDone(response);
            },
            std::move(source));
    });
}

void HttpClient::Get(std::string url, HttpCallback onDone) {
    HttpRequest request;
    request.url = std::move(url);
    Send(std::move(request), std::move(onDone));
}

bool HttpClient::WaitUntilIdle(std::chrono::milliseconds limit) const {
    return worker_->WaitUntilIdle(limit);
}

}  // namespace platform
