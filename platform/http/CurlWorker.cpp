/*
 * Runs HTTP exchanges on one thread of its own, so Add returns without waiting for the network.
 * Add queues a request in pending_ and wakes the thread; Run takes the queue, Start turns an entry
 * into a libcurl transfer kept in running_, and Finish builds the response once libcurl reports it
 * done. Both end an exchange through Completed. mutex_ guards pending_, inFlight_ and stopping_;
 * running_ belongs to the worker thread until the destructor has joined it.
 */
#include "platform/http/CurlWorker.h"

#include <algorithm>
#include <mutex>

namespace platform {
namespace {

const char* MethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Put:
            return "PUT";
        case HttpMethod::Patch:
            return "PATCH";
        case HttpMethod::Delete:
            return "DELETE";
        case HttpMethod::Head:
            return "HEAD";
    }
    return "GET";
}

// CR, LF or NUL in a header would let its text start a header or a request of its own.
bool IsSafeHeaderText(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// The body arrives in pieces, so each is appended; returning any number but the bytes offered
// would make libcurl abort the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Owns what libcurl only points to while the exchange runs: the body, the header list, the error
// buffer and the receiving string. Held by unique_ptr, so these addresses stay put when running_
// grows.
struct CurlWorker::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    Completion done;
    std::string received;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

CurlWorker::CurlWorker(HttpClientSettings settings) : settings_(settings) {
    InitCurlOnce();
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, settings_.connectionsPerHost);
    thread_ = std::thread([this] { Run(); });
}

CurlWorker::~CurlWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Cuts the poll short, so Run sees stopping_ at once. After the join no other thread uses
    // multi_, and the handles must leave it before it and they are cleaned up.
    curl_multi_wakeup(multi_);
    thread_.join();
    for (auto& transfer : running_) curl_multi_remove_handle(multi_, transfer->easy);
    running_.clear();
    curl_multi_cleanup(multi_);
}

void CurlWorker::Add(HttpRequest request, Completion done) {
    {
        // Queued and counted under one lock, so WaitUntilIdle cannot see zero while a request is
        // still waiting to start.
        std::lock_guard lock(mutex_);
        pending_.push_back({std::move(request), std::move(done)});
        ++inFlight_;
    }
    curl_multi_wakeup(multi_);
}

bool CurlWorker::WaitUntilIdle(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, limit, [this] { return inFlight_ == 0; });
}

void CurlWorker::Run() {
    for (;;) {
        std::vector<Pending> arrived;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            arrived.swap(pending_);
        }
        for (auto& pending : arrived) Start(std::move(pending));

        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        int queued = 0;
        // One perform can finish several transfers, so messages are read until none is left.
        // Handle and result are passed by value because the message is invalid once Finish removes
        // the handle.
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued))
            if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, message->data.result);

        // Sleeps until a socket is ready, a libcurl timer is due or a wakeup comes, at most 1000
        // ms; a wakeup sent before the poll begins still ends it.
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
}

void CurlWorker::Start(Pending pending) {
    for (const auto& header : pending.request.headers) {
        if (header.name.empty() || !IsSafeHeaderText(header.name) ||
            !IsSafeHeaderText(header.value)) {
            Completed(pending.done, nullptr,
                      "header \"" + header.name + "\" holds a line break or is unnamed");
            return;
        }
    }

    auto transfer = std::make_unique<Transfer>();
    // Moved in before any pointer is taken: libcurl does not copy POSTFIELDS, so the body must
    // already sit where it will stay.
    transfer->request = std::move(pending.request);
    transfer->done = std::move(pending.done);
    const HttpRequest& request = transfer->request;
    CURL* easy = transfer->easy = curl_easy_init();

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(settings_.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(settings_.transferTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->received);

    const bool hasBody = !request.body.empty();
    // POST comes here even when empty and sends a zero length; without POSTFIELDS libcurl would
    // ask its read callback for a body. The explicit size lets the body hold NUL bytes.
    if (hasBody || request.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }
    if (request.method == HttpMethod::Head) {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (request.method == HttpMethod::Get && !hasBody) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (request.method != HttpMethod::Post) {
        // POSTFIELDS alone makes the request a POST, so any other method with a body, GET
        // included, needs its name put back.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, MethodName(request.method));
    }

    for (const auto& header : request.headers) {
        // "Name;" is libcurl's spelling of a header sent with an empty value.
        std::string line =
            header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    // A raw body goes out unlabelled unless the caller labels it, and without the
    // 100-continue round trip libcurl would otherwise add for larger bodies.
    if (request.HeaderValues("Content-Type").empty())
        transfer->headers = curl_slist_append(transfer->headers, "Content-Type:");
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    curl_multi_add_handle(multi_, easy);
    running_.push_back(std::move(transfer));
}

void CurlWorker::Finish(CURL* easy, CURLcode result) {
    curl_multi_remove_handle(multi_, easy);
    auto it = std::find_if(running_.begin(), running_.end(),
                           [easy](const auto& t) { return t->easy == easy; });
    if (it == running_.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(*it);
    running_.erase(it);

    // Only a failed exchange ends here. A 404 or an unfollowed 302 is CURLE_OK and gives a
    // response whose success is false.
    if (result != CURLE_OK) {
        std::string why = transfer->error[0] ? transfer->error : curl_easy_strerror(result);
        Completed(transfer->done, nullptr, std::move(why));
        return;
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    auto response = std::make_shared<HttpResponse>();
    response->status = static_cast<int>(status);
    response->success = (status >= 200 && status <= 299) || status == 304;
    response->body = std::move(transfer->received);
    Completed(transfer->done, std::move(response), {});
}

// done runs outside the lock, so it may call Add without a deadlock, and before the count drops,
// so idle means every completion has returned.
void CurlWorker::Completed(const Completion& done, HttpResponsePtr response, std::string failure) {
    done(std::move(response), std::move(failure));
    std::lock_guard lock(mutex_);
    --inFlight_;
    idle_.notify_all();
}

}  // namespace platform
