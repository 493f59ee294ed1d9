/*
 * Composes a plain-text message, stores it as a file and then offers it to the relay, if there is
 * one. LatestCodeIn reads such files back and depends on details of Send: the file name order, the
 * CRLF around the To header and the .eml extension.
 */
#include "server/MailOutbox.h"

#include "platform/engine/Log.h"
#include "server/PrivateFiles.h"
#include "server/SmtpRelay.h"

#include <sodium.h>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <stdexcept>

namespace tidewander::server {

MailOutbox::MailOutbox(std::filesystem::path folder, std::string from, SmtpRelay* relay)
    : folder_(std::move(folder)), from_(std::move(from)), relay_(relay) {
    PrivateFiles::MakeFolder(folder_);
}

std::filesystem::path MailOutbox::Send(const std::string& to, const std::string& subject,
                                       const std::string& body, std::int64_t now) {
    // Atomic, so concurrent calls get different numbers.
    int number = ++sequence_;
    std::time_t seconds = static_cast<std::time_t>(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // Time and sequence keep the names in sending order; the random part keeps a restarted
    // server from reusing a name.
    std::string id = fmt::format("{}-{:06}-{:08x}", now, number, randombytes_random());
    std::string message = fmt::format(
        "From: {}\r\nTo: {}\r\nSubject: {}\r\nDate: {:%a, %d %b %Y %H:%M:%S} +0000\r\n"
        "Message-ID: <{}@tidewander-server>\r\nMIME-Version: 1.0\r\n"
        "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n{}\r\n",
        from_, to, subject, utc, id, body);

    std::filesystem::path file = folder_ / (id + ".eml");
    // Written under another extension and renamed once complete, so LatestCodeIn, which takes only
    // .eml, doesn't meet half a message.
    std::filesystem::path partial = folder_ / (id + ".eml.part");
    {
        std::ofstream out(partial, std::ios::binary);
        out << message;
        // Throws before the rename and the relay, so a message that couldn't be stored isn't
        // queued either.
        if (!out.flush()) throw std::runtime_error("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, file);
    engine::Log::Info("mail \"{}\" to {} written to {}", subject, to, file.string());
    if (relay_) relay_->Queue(from_, to, message);
    return file;
}

std::string LatestCodeIn(const std::filesystem::path& outbox, const std::string& email) {
    std::set<std::filesystem::path> files;  // names start with the time, then a sequence number
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(outbox, ec))
        if (entry.path().extension() == ".eml") files.insert(entry.path());
    std::string code;
    const std::regex codeLine("Your code is: ([0-9]{6})");
    // Goes from oldest to newest, each match replacing the one before, so the last one stays.
    for (const auto& file : files) {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::smatch match;
        if (text.find("\r\nTo: " + email + "\r\n") != std::string::npos && std::regex_search(text, match, codeLine))
            code = match[1];
    }
    return code;
}

}  // namespace tidewander::server
