#pragma once
// Sends finished messages through an SMTP relay with libcurl, one at a time on its own
// thread, so that no request waits for the mail server.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace tidewander::server {

class SmtpRelay {
public:
    explicit SmtpRelay(std::string url);
    // Sends what is already queued, then stops.
    ~SmtpRelay();
    SmtpRelay(const SmtpRelay&) = delete;
    SmtpRelay& operator=(const SmtpRelay&) = delete;

    void Queue(std::string from, std::string to, std::string message);

private:
    struct Mail {
        std::string from, to, message;
    };
    void Run();
    void Deliver(const Mail& mail) const;

    std::string url_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Mail> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace tidewander::server
