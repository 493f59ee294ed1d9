/*
 * Serves one loopback connection at a time from a background thread, so a request is recorded and
 * answered before the next is accepted. The constructor has the socket listening and the port
 * known before the thread starts. Shutdown goes through a pipe: the destructor writes a byte that
 * ends the poll, then joins the thread before closing descriptors it may still be using.
 */
#include "tests/platform/http/RawLoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

RawLoopbackServer::RawLoopbackServer(std::string reply) : reply_(std::move(reply)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 from the zeroed address lets the kernel choose a free port; getsockname then writes
    // the choice back for port_.
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        pipe(wakePipe_) != 0)
        throw std::runtime_error("raw loopback server could not listen");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

RawLoopbackServer::~RawLoopbackServer() {
    (void)!write(wakePipe_[1], "x", 1);
    thread_.join();
    close(listener_);
    close(wakePipe_[0]);
    close(wakePipe_[1]);
}

std::string RawLoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> RawLoopbackServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void RawLoopbackServer::Serve() {
    for (;;) {
        pollfd watched[2] = {{listener_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (poll(watched, 2, -1) < 0 || watched[1].revents) return;
        int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        std::string request = ReadRequest(connection);
        {
            // Recorded before the reply goes out, so a client that has its answer finds its
            // request in Requests().
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        (void)!send(connection, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        close(connection);
    }
}

std::string RawLoopbackServer::ReadRequest(int connection) {
    std::string received;
    char buffer[4096];
    for (;;) {
        size_t headerEnd = received.find("\r\n\r\n");
        if (headerEnd != std::string::npos) {
            size_t bodyLength = 0;
            size_t at = received.find("Content-Length: ");
            if (at != std::string::npos && at < headerEnd)
                bodyLength = std::stoul(received.substr(at + 16));
            // The 4 is the blank line's "\r\n\r\n": with headerEnd 50 and a 5-byte body, reading
            // stops at 59 bytes.
            if (received.size() >= headerEnd + 4 + bodyLength) return received;
        }
        ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        // A peer that closes early yields whatever arrived so far.
        if (n <= 0) return received;
        received.append(buffer, static_cast<size_t>(n));
    }
}
