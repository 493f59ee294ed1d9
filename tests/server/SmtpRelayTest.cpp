// E-mails reach a configured SMTP relay as well as the outbox.
#include "tests/server/ServerTestFixture.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace tidewander::server::test {
namespace {

// Accepts one SMTP session on loopback and records everything the client sends.
class FakeSmtpServer {
public:
    // Binds to port 0, lets the kernel choose a free port and reads it back with getsockname. The
    // socket listens before the thread starts, so a client can connect even if accept has not been
    // called yet.
    FakeSmtpServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 1);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        timeval timeout{10, 0};  // a relay that never comes must not hang the test
        setsockopt(listener_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        thread_ = std::thread([this] { Serve(); });
    }
    ~FakeSmtpServer() {
        // Joins here only when Received has not done so already. The thread uses this object's
        // members and must end before they go away.
        if (thread_.joinable()) thread_.join();
        close(listener_);
    }

    int Port() const { return port_; }
    // Waits for the session to end.
    std::string Received() {
        // Joining also makes `received_` readable without a lock, since the thread no longer
        // writes to it. This can be called once: a second join on the same thread throws.
        thread_.join();
        return received_;
    }

private:
    void Serve() {
        int fd = accept(listener_, nullptr, nullptr);
        // Reached when no client came within the timeout; the recorded text then stays empty.
        if (fd < 0) return;
        timeval timeout{10, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test program.
        auto say = [fd](const char* line) { send(fd, line, strlen(line), MSG_NOSIGNAL); };
        // In SMTP the server speaks first, and the client waits for this greeting before it sends
        // a command.
        say("220 fake\r\n");
        bool inData = false;
        std::string pending;
        char buffer[4096];
        // Ends when the client closes the connection, on an error or after ten seconds of silence.
        for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) {
            received_.append(buffer, static_cast<size_t>(n));
            pending.append(buffer, static_cast<size_t>(n));
            // TCP does not keep line boundaries, so one read may hold several lines or part of
            // one. After "DATA\r\nSub" the line "DATA" is handled and "Sub" waits in `pending` for
            // the rest.
            for (size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 2);
                // After DATA the lines are message text, not commands, and get no reply. Only a
                // line with a single dot ends the message and is answered, so a body line starting
                // with "QUIT" doesn't end the session.
                if (inData) {
                    if (line == ".") {
                        inData = false;
                        say("250 queued\r\n");
                    }
                } else if (line.starts_with("DATA")) {
                    inData = true;
                    say("354 go on\r\n");
                } else if (line.starts_with("QUIT")) {
                    say("221 bye\r\n");
                    close(fd);
                    return;
                } else {
                    // The greeting and the sender and recipient commands all get the same
                    // approval, so any address is accepted.
                    say("250 ok\r\n");
                }
            }
        }
        close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string received_;
};

class ServerSmtpRelay : public ServerTestFixture {};

TEST_F(ServerSmtpRelay, CodesAreRelayedThroughTheConfiguredSmtpServer) {
    FakeSmtpServer smtp;
    // The relay's port is known only once it listens, so the server is restarted with the finished
    // URL.
    Restart(
        [&](ServerConfig& c) { c.smtpUrl = "smtp://127.0.0.1:" + std::to_string(smtp.Port()); });
    engine::Json body{{"name", "Ann"},
                      {"email", "ann@example.com"},
                      {"password", "long-enough"},
                      {"birthDate", "19900101"}};
    ASSERT_EQ(Post("/auth/register", body.dump()).status, 201);
    std::string code = LatestCode("ann@example.com");
    server_.Stop();  // sends what is queued before it returns

    std::string session = smtp.Received();
    EXPECT_THAT(session, ::testing::HasSubstr("MAIL FROM:<no-reply@tidewander.invalid>"));
    EXPECT_THAT(session, ::testing::HasSubstr("RCPT TO:<ann@example.com>"));
    EXPECT_THAT(session, ::testing::HasSubstr("Subject: Your Tidewander activation code"));
    // The code comes from the outbox copy, so this shows that the relay got the same message and
    // not just a similar one.
    EXPECT_THAT(session, ::testing::HasSubstr("Your code is: " + code));
}

}  // namespace
}  // namespace tidewander::server::test
