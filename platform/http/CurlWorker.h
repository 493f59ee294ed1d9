#pragma once
// The background side of HttpClient: one thread driving a libcurl multi handle. Finished
// exchanges are reported from the worker thread; HttpClient hands them to the main thread.
#include "platform/http.h"

#include <curl/curl.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class CurlWorker {
public:
    // Runs on the worker thread. `failure` says why when `response` is null.
    using Completion = std::function<void(HttpResponsePtr response, std::string failure)>;

    explicit CurlWorker(HttpClientSettings settings);
    // Stops the thread; transfers still running are dropped without completing.
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    void Add(HttpRequest request, Completion done);
    bool WaitUntilIdle(std::chrono::milliseconds limit) const;

private:
    struct Transfer;
    struct Pending {
        HttpRequest request;
        Completion done;
    };

    void Run();
    void Start(Pending pending);
    void Finish(CURL* easy, CURLcode result);
    void Completed(const Completion& done, HttpResponsePtr response, std::string failure);

    HttpClientSettings settings_;
    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> running_;

    mutable std::mutex mutex_;
    mutable std::condition_variable idle_;
    std::vector<Pending> pending_;
    int inFlight_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform
