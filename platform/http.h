#pragma once
// The asynchronous HTTP client: requests go out on one background worker and every answer
// comes back on the main thread, inside the frame (MainThread::Post). Create, use and destroy
// a client on the main thread.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class HttpMethod { Get, Post, Put, Patch, Delete, Head };

struct HttpHeader {
    std::string name;
    std::string value;  // an empty value is sent as an empty header
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;                  // absolute http:// or https:// address
    // Sent in this order, after the transport's own. A request with an unnamed header, or one
    // whose text holds CR, LF or NUL, is not sent: it gets no response.
    std::vector<HttpHeader> headers;
    std::string body;                 // raw bytes, sent as they are; empty sends none

    // Values of every header with this name (case-insensitive), in order.
    std::vector<std::string> HeaderValues(std::string_view name) const;
};

struct HttpResponse {
    int status = 0;
    bool success = false;  // status 200-299, or 304
    std::string body;
};

// Null when no response arrived: refused, unreachable, timed out, aborted, TLS rejected.
using HttpResponsePtr = std::shared_ptr<const HttpResponse>;
using HttpCallback = std::function<void(HttpResponsePtr response)>;

struct HttpClientSettings {
    std::chrono::milliseconds connectTimeout{15000};
    std::chrono::milliseconds transferTimeout{60000};  // whole exchange, connection included
    // Further requests to a busy host wait for one of its connections, as browsers do.
    long connectionsPerHost = 8;
};

class HttpClient {
public:
    explicit HttpClient(HttpClientSettings settings = {});
    // Abandons requests still in flight: their callbacks never run, even if already queued.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Returns at once; onDone runs exactly once on the main thread (unless the client is
    // destroyed first). Any number of requests may be in flight.
    void Send(HttpRequest request, HttpCallback onDone);
    // A plain GET with no headers of its own, as the connectivity probe uses.
    void Get(std::string url, HttpCallback onDone);

    // Blocks until every answer has been handed to the main thread or the limit passes; true
    // when it was. For tools and tests that wait outside a running frame loop; the answers
    // still need MainThread::Drain.
    bool WaitUntilIdle(std::chrono::milliseconds limit) const;

private:
    std::unique_ptr<class CurlWorker> worker_;
    std::shared_ptr<bool> alive_;  // posted answers check it before calling back
};

}  // namespace platform
