// What hostile or careless clients cannot do to the server's availability: downloads closed
// before reading, clients that trickle or idle, too many connections from one address,
// bodies and heads past the limits.
#include "tests/server/RawConnection.h"
#include "tests/server/ServerTestFixture.h"

#include <memory>
#include <thread>
#include <vector>

namespace tidewander::server::test {
namespace {

// Drives a running server over raw sockets with requests that are cut short, too large, too many
// or abandoned. Where a test needs a small limit, it calls Restart with that setting before it
// opens the connections under test. Most of the tests then send an ordinary request through the
// fixture's client to show that well-behaved callers are still served. BecomesIdle polls the
// server's count of busy workers, so a test can tell a worker that was released from one still
// tied to a dead or stalled client.
class ServerConnectionLimits : public ServerTestFixture {
protected:
    // Waits for the server to finish what it is doing with closed connections.
    bool BecomesIdle() const {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The else pairs with the inner if, so each pass either gives up after ten seconds or
        // yields and reads the count again.
        while (server_.BusyWorkers() != 0)
            if (std::chrono::steady_clock::now() > end) return false;
            else std::this_thread::yield();
        return true;
    }

    std::string Request(const std::string& path) const {
        return "GET " + path.substr(path.find("/media/")) + " HTTP/1.1\r\nHost: x\r\n\r\n";
    }
};

TEST_F(ServerConnectionLimits, DownloadsClosedBeforeReadingLeaveTheWorkersIdle) {
    // Two workers against two abandoned downloads: if each download kept its worker, none would be
    // left for the /user calls.
    Restart([](ServerConfig& c) { c.workerThreads = 2; });
    std::string key = CreateAccount("Ann", "ann@example.com", "long-enough");
    WriteMedia("big.mp4", std::string(8 << 20, 'v'));
    std::string url = Parse(Get("/cdn/mobile-content/big.mp4?expiry=600", key)).value("url", "");
    // Stops here on a refusal, because Request cannot cut up an empty address.
    ASSERT_FALSE(url.empty());

    for (int i = 0; i < 2; ++i) {
        RawConnection download(server_.Port());
        ASSERT_TRUE(download.Send(Request(url)));
    }  // closed unread
    // The first call may arrive while the server is still dropping the downloads; the one after
    // BecomesIdle checks the settled state.
    EXPECT_EQ(Get("/user", key).status, 200);
    EXPECT_TRUE(BecomesIdle());
    EXPECT_EQ(Get("/user", key).status, 200);
}

TEST_F(ServerConnectionLimits, SlowClientsHoldNoWorker) {
    std::string key = CreateAccount("Ann", "ann@example.com", "long-enough");
    struct Case {
        const char* what;
        bool oneAddress;
    } cases[] = {{"40 from one address", true}, {"one each from 40 addresses", false}};
    // The list of connections lives inside the loop, so the first case's 40 are destroyed before
    // the second case starts.
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<RawConnection>> slow;
        for (int i = 0; i < 40; ++i) {
            std::string from = c.oneAddress ? "127.0.0.2" : "127.0.1." + std::to_string(i + 1);
            slow.push_back(std::make_unique<RawConnection>(server_.Port(), from));
            // The bytes stop inside a header name, so the request head never ends while the
            // connection stays open.
            ASSERT_TRUE(slow.back()->Send("GET /user HTTP/1.1\r\nHo")) << c.what;
        }
        EXPECT_EQ(Get("/user", key).status, 200) << c.what;
        EXPECT_TRUE(BecomesIdle()) << c.what;
    }
}

TEST_F(ServerConnectionLimits, ARequestThatOverrunsItsDeadlineIsAnswered408) {
    Restart([](ServerConfig& c) { c.requestDeadlineMilliseconds = 300; });
    RawConnection trickle(server_.Port());
    // The head is complete but 39 of the 40 promised body bytes never come, so it is the wait for
    // the body that must time out.
    ASSERT_TRUE(trickle.Send("POST /auth/login HTTP/1.1\r\nContent-Length: 40\r\n\r\n{"));
    std::string answer = trickle.ReadAll();
    EXPECT_EQ(RawConnection::StatusOf(answer), 408) << answer;
    EXPECT_NE(answer.find(R"({"error":"The request did not arrive in time."})"),
              std::string::npos);
}

TEST_F(ServerConnectionLimits, ConnectionsPerAddressAreCappedOthersStillServed) {
    Restart([](ServerConfig& c) { c.connectionsPerAddress = 3; });
    std::string key = CreateAccount("Ann", "ann@example.com", "long-enough");
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<RawConnection>(server_.Port(), "127.0.0.2"));
        // An answered request proves the connection was admitted before the next one comes.
        ASSERT_TRUE(held.back()->Send("GET /nothing HTTP/1.1\r\n\r\n"));
        std::string answer;
        // The connection stays open after the answer, so the body's text marks its end. If nothing
        // at all arrives, the loop stops and the status check decides.
        while (answer.find("Not found.") == std::string::npos) {
            std::string more = held.back()->ReadAll(std::chrono::milliseconds(50));
            answer += more;
            if (more.empty() && answer.empty()) break;
        }
        ASSERT_EQ(RawConnection::StatusOf(answer), 404);
    }
    RawConnection extra(server_.Port(), "127.0.0.2");
    // Nothing was sent on this fourth connection, so the 503 must come from the connection itself
    // and not from a request.
    std::string refused = extra.ReadAll();
    EXPECT_EQ(RawConnection::StatusOf(refused), 503) << refused;
    EXPECT_EQ(Get("/user", key).status, 200);

    held.pop_back();
    EXPECT_EQ(client_->Send("GET", "/nothing").status, 404);
}

TEST_F(ServerConnectionLimits, OversizedOrMalformedRequestsAreAnsweredAtOnce) {
    const std::string post = "POST /auth/login HTTP/1.1\r\nHost: x\r\n";
    std::string manyLines = "GET /user HTTP/1.1\r\n";
    for (int i = 0; i < 200; ++i) manyLines += "X-Filler-" + std::to_string(i) + ": v\r\n";
    std::string hugeChunked = post + "Transfer-Encoding: chunked\r\n\r\n";
    // Hex 1000 is 4096, so 64 chunks carry 262144 bytes. No closing zero chunk follows, so the 413
    // cannot depend on seeing the end of the body.
    for (int i = 0; i < 64; ++i) hugeChunked += "1000\r\n" + std::string(4096, 'a') + "\r\n";
    // The length of 1e12 must be refused on the header alone, as one body byte follows it. A
    // negative length is malformed rather than too large, hence 400.
    struct Case {
        const char* what;
        std::string bytes;
        int status;
    } cases[] = {
        {"chunked body over 64 KiB", hugeChunked, 413},
        {"200 header lines", manyLines + "\r\n", 431},
        {"declared length 1e12", post + "Content-Length: 1000000000000\r\n\r\n{", 413},
        {"declared length -5", post + "Content-Length: -5\r\n\r\n", 400},
    };
    for (const auto& c : cases) {
        RawConnection connection(server_.Port());
        connection.Send(c.bytes);  // the server may answer and close before all is sent
        std::string answer = connection.ReadAll();
        EXPECT_EQ(RawConnection::StatusOf(answer), c.status) << c.what << ": " << answer;
    }
    EXPECT_EQ(Post("/auth/login", R"({"username":"a@b.co","password":"x"})").status, 401);
}

TEST_F(ServerConnectionLimits, ManyClientsSendingAtOnceAreEachAnsweredEveryRequest) {
    const std::string health = "GET /health HTTP/1.1\r\nHost: x\r\n";
    // health lacks its closing blank line, so the last copy can take one more header. Its
    // "Connection: close" ends the stream that ReadAll reads.
    const std::string threeRequests = health + "\r\n" + health + "\r\n" + health + "Connection: close\r\n\r\n";
    // With 24 clients, both worker counts leave more connections than workers.
    for (int workers : {16, 2}) {
        Restart([workers](ServerConfig& c) { c.workerThreads = workers; });
        std::vector<std::unique_ptr<RawConnection>> clients;
        for (int i = 0; i < 24; ++i) {
            clients.push_back(std::make_unique<RawConnection>(server_.Port()));
            ASSERT_TRUE(clients.back()->Send(threeRequests));
        }
        for (auto& client : clients) {
            const std::string answers = client->ReadAll();
            int answered = 0;
            // Searching from at + 1 moves past the last match; from at, the same status line would
            // be found for ever.
            for (size_t at = answers.find("HTTP/1.1 200"); at != std::string::npos;
                 at = answers.find("HTTP/1.1 200", at + 1))
                ++answered;
            EXPECT_EQ(answered, 3) << workers << " workers: " << answers;
        }
    }
}

}  // namespace
}  // namespace tidewander::server::test
