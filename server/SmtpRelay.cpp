/*
 * Hands mail from its callers to one background thread, which sends it with libcurl. Queue appends
 * under the mutex and wakes the thread; Run takes the mails in order of arrival and calls Deliver
 * with the mutex released. A failed transfer is logged and not tried again.
 */
#include "server/SmtpRelay.h"

#include "platform/engine/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace tidewander::server {
namespace {
struct Reader {
    // Borrowed: the text must outlive the transfer.
    const std::string* text;
    size_t offset = 0;
};

// libcurl calls this until it returns 0. With room for 16384 bytes each time, a 20000-byte message
// goes out as 16384, 3616, then 0.
size_t ReadMessage(char* buffer, size_t size, size_t count, void* user) {
    auto* reader = static_cast<Reader*>(user);
    size_t length = std::min(size * count, reader->text->size() - reader->offset);
    std::memcpy(buffer, reader->text->data() + reader->offset, length);
    reader->offset += length;
    return length;
}

std::string Bracketed(const std::string& address) {
    return "<" + address + ">";
}
}  // namespace

// The thread starts here, so worker_ must stay the last member: the mutex, queue and flag it uses
// have to exist first.
SmtpRelay::SmtpRelay(std::string url) : url_(std::move(url)), worker_([this] { Run(); }) {}

SmtpRelay::~SmtpRelay() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void SmtpRelay::Queue(std::string from, std::string to, std::string message) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(from), std::move(to), std::move(message)});
    }
    wake_.notify_one();
}

void SmtpRelay::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Stopping counts only once the queue is empty, so the destructor may wait up to 30
        // seconds for each remaining mail.
        if (queue_.empty()) return;
        Mail mail = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        Deliver(mail);
        lock.lock();
    }
}

void SmtpRelay::Deliver(const Mail& mail) const {
    CURL* curl = curl_easy_init();
    if (!curl) return;
    std::string from = Bracketed(mail.from);
    curl_slist* recipients = curl_slist_append(nullptr, Bracketed(mail.to).c_str());
    Reader reader{&mail.message};
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &reader);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    // Keeps libcurl from using signals for timeouts, which does not suit a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK)
        engine::Log::Warning("mail to {} not relayed: {}", mail.to, curl_easy_strerror(result));
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
}

}  // namespace tidewander::server
