#pragma once
// Writes every outgoing e-mail as an .eml file into the outbox folder and, when a relay is
// configured, hands it to the relay too.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tidewander::server {

class SmtpRelay;

class MailOutbox {
public:
    // `relay` may be null.
    MailOutbox(std::filesystem::path folder, std::string from, SmtpRelay* relay);

    // `to` must already be a validated address (no line breaks). Returns the file written.
    std::filesystem::path Send(const std::string& to, const std::string& subject,
                               const std::string& body, std::int64_t now);

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::string from_;
    SmtpRelay* relay_;
    std::atomic<int> sequence_{0};
};

// The code ("Your code is: NNNNNN") of the newest e-mail to `email` in an outbox folder, ""
// when there is none (or no such folder).
std::string LatestCodeIn(const std::filesystem::path& outbox, const std::string& email);

}  // namespace tidewander::server
