/*
 * Exercises HttpClient against local servers and checks what its callbacks receive. A request is
 * carried out on a worker, its answer is queued for the main thread, and the callback runs when
 * MainThread::Drain is called; Exchange wraps that whole path for a single request. The fixture
 * runs an httplib server whose /held route blocks on a Gate, so that requests can be kept running
 * on purpose. Tests about exact bytes or broken replies use RawLoopbackServer instead. A null
 * response means that no usable reply came.
 */
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/http.h"
#include "tests/platform/http/ClosedLoopbackPort.h"
#include "tests/platform/http/RawLoopbackServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>

using namespace std::chrono_literals;
using platform::HttpClient;
using platform::HttpMethod;
using platform::HttpRequest;
using platform::HttpResponsePtr;

namespace {

// Waits for the worker to finish every exchange, then runs the answers as the frame loop would.
void AwaitAnswers(HttpClient& client) {
    // A failed assertion here leaves this helper, not the calling test, so callers still check the
    // answer themselves.
    ASSERT_TRUE(client.WaitUntilIdle(10s));
    engine::MainThread::Drain();
}

// Sends one request and returns what its callback received (nullopt if it never ran).
std::optional<HttpResponsePtr> Exchange(HttpClient& client, HttpRequest request) {
    // There are two levels of absence: an empty optional means the callback never ran, a null
    // pointer inside it means it ran with no response.
    std::optional<HttpResponsePtr> answer;
    client.Send(std::move(request),
                [&answer](HttpResponsePtr response) { answer = std::move(response); });
    AwaitAnswers(client);
    return answer;
}

HttpRequest Request(HttpMethod method, std::string url, std::string body = {}) {
    HttpRequest request;
    request.method = method;
    request.url = std::move(url);
    request.body = std::move(body);
    return request;
}

// Holds requests on the server until the test lets them go.
class Gate {
public:
    // Runs on a server thread. The wait releases the mutex, so other requests can arrive
    // meanwhile, and it gives up after 10 seconds so that a gate left shut cannot block the server
    // for good.
    void Arrive() {
        std::unique_lock lock(mutex_);
        ++arrived_;
        changed_.notify_all();
        changed_.wait_for(lock, 10s, [this] { return open_; });
    }
    bool AwaitArrivals(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return arrived_ >= count; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    // Shared by the test waiting for arrivals and the requests waiting for the opening, hence
    // notify_all in both places.
    std::condition_variable changed_;
    int arrived_ = 0;
    bool open_ = false;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + " " + req.body, "text/plain");
        };
        // httplib answers HEAD through its GET handlers, so this route also serves the HEAD case.
        server_.Get("/echo", echo);
        server_.Post("/echo", echo);
        server_.Put("/echo", echo);
        server_.Patch("/echo", echo);
        server_.Delete("/echo", echo);
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("body " + std::string(req.matches[1]), "text/plain");
        });
        server_.Get(R"(/id/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.matches[1], "text/plain");
        });
        server_.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            gate_.Arrive();
            res.set_content("released", "text/plain");
        });
        // Binding before the thread starts makes the port known, so Url works as soon as SetUp
        // returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }

    void TearDown() override {
        // Frees handlers still waiting in the gate, which would otherwise hold up the server's
        // shutdown.
        gate_.Open();
        while (!server_.is_running()) std::this_thread::yield();
        // A stop before the server is running would have no effect, and the join below would then
        // wait forever; hence the loop above.
        server_.stop();
        thread_.join();
        // The queue does not belong to one client, so leftover entries are cleared before the next
        // test.
        engine::MainThread::Drain();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    httplib::Server server_;
    Gate gate_;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(HttpClientTest, Answer_RunsOnceOnTheMainThreadWhenItDrains) {
    HttpClient client;
    int calls = 0;
    HttpResponsePtr received;
    std::thread::id ranOn;
    client.Get(Url("/echo"), [&](HttpResponsePtr response) {
        ++calls;
        received = response;
        ranOn = std::this_thread::get_id();
    });

    // Idle means the exchange is over, not that the callback has run: that waits for the Drain.
    ASSERT_TRUE(client.WaitUntilIdle(10s));
    EXPECT_EQ(calls, 0);
    engine::MainThread::Drain();
    EXPECT_EQ(engine::MainThread::Drain(), 0);

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    ASSERT_TRUE(received);
    EXPECT_EQ(received->status, 200);
    EXPECT_TRUE(received->success);
    EXPECT_EQ(received->body, "GET ");
}

TEST_F(HttpClientTest, MethodAndRawBody_ReachTheServerAsSent) {
    struct Case {
        HttpMethod method;
        std::string body;
        std::string echoed;
    };
    // The echo is the method, a space and the body, so an empty body leaves a trailing space. HEAD
    // expects nothing, since its reply carries no body. The escaped bytes are UTF-8 and must pass
    // unchanged.
    const std::vector<Case> cases = {
        {HttpMethod::Get, "", "GET "},
        {HttpMethod::Post, R"({"username":"a@b.c","password":"p"})",
         R"(POST {"username":"a@b.c","password":"p"})"},
        {HttpMethod::Post, "", "POST "},
        {HttpMethod::Put, "x", "PUT x"},
        {HttpMethod::Patch, "{\"name\":\"Zo\xC3\xAB\"}", "PATCH {\"name\":\"Zo\xC3\xAB\"}"},
        {HttpMethod::Delete, "", "DELETE "},
        {HttpMethod::Head, "", ""},
    };
    HttpClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.echoed);
        auto answer = Exchange(client, Request(c.method, Url("/echo"), c.body));
        ASSERT_TRUE(answer && *answer);
        EXPECT_EQ((*answer)->status, 200);
        EXPECT_EQ((*answer)->body, c.echoed);
    }
}

TEST_F(HttpClientTest, SuccessFlag_HoldsFor2xxAnd304Only) {
    const std::map<int, bool> cases = {{200, true},  {201, true},  {299, true},
                                       {304, true},  {301, false}, {400, false},
                                       {403, false}, {410, false}, {500, false}};
    HttpClient client;
    for (auto [status, success] : cases) {
        SCOPED_TRACE(status);
        auto answer =
            Exchange(client, Request(HttpMethod::Get, Url("/status/" + std::to_string(status))));
        ASSERT_TRUE(answer && *answer);
        EXPECT_EQ((*answer)->status, status);
        EXPECT_EQ((*answer)->success, success);
        // HTTP gives a 304 no body, so there is none to compare.
        if (status != 304) {
            EXPECT_EQ((*answer)->body, "body " + std::to_string(status));
        }
    }
}

TEST(HttpClientWire, Headers_GoOutInOrder_EmptyValueKept_NoContentTypeAdded) {
    RawLoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    HttpClient client;
    HttpRequest request = Request(HttpMethod::Post, server.Url("/wire"), R"({"a":"b"})");
    request.headers = {{"X-First", "one"}, {"X-Second", "two"}, {"X-Empty", ""}};

    auto answer = Exchange(client, request);
    ASSERT_TRUE(answer && *answer);
    EXPECT_EQ((*answer)->body, "ok");

    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string wire = server.Requests()[0];
    EXPECT_EQ(wire.rfind("POST /wire HTTP/1.1\r\n", 0), 0u);
    size_t first = wire.find("\r\nX-First: one\r\n");
    size_t second = wire.find("\r\nX-Second: two\r\n");
    size_t empty = wire.find("\r\nX-Empty:\r\n");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    ASSERT_NE(empty, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_LT(second, empty);
    // Header names ignore case, so the absence checks run on a lower-case copy of the request.
    std::string lower = wire;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    EXPECT_EQ(lower.find("content-type"), std::string::npos);
    EXPECT_EQ(lower.find("expect:"), std::string::npos);
    EXPECT_TRUE(wire.ends_with("\r\n\r\n{\"a\":\"b\"}"));
}

TEST(HttpClientWire, PlainGet_SendsOnlyTheTransportsOwnHeaders) {
    RawLoopbackServer server("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
    HttpClient client;
    std::optional<HttpResponsePtr> answer;
    client.Get(server.Url("/probe"), [&](HttpResponsePtr response) { answer = response; });
    AwaitAnswers(client);

    ASSERT_TRUE(answer && *answer);
    EXPECT_TRUE((*answer)->success);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], "GET /probe HTTP/1.1\r\nHost: " + server.Url("").substr(7) +
                                        "\r\nAccept: */*\r\n\r\n");
}

TEST_F(HttpClientTest, ManyRequests_AreInFlightTogether) {
    constexpr int kTogether =
        8;  // connections per host, and the loopback server's smallest thread pool
    HttpClient client;
    int succeeded = 0;
    // The server holds every request until all of them have arrived at once.
    for (int i = 0; i < kTogether; ++i)
        client.Get(Url("/held"),
                   [&](HttpResponsePtr response) { succeeded += response && response->success; });
    // A client running fewer than eight at once would stall here: those sent are held, the rest
    // never arrive, and the wait returns false after 10 seconds.
    ASSERT_TRUE(gate_.AwaitArrivals(kTogether));
    gate_.Open();
    AwaitAnswers(client);
    EXPECT_EQ(succeeded, kTogether);
}

TEST_F(HttpClientTest, HundredRequests_EachAnsweredOnceWithItsOwnBody) {
    constexpr int kCount = 100;
    HttpClient client;
    std::vector<int> calls(kCount, 0);
    int mismatched = 0;
    for (int i = 0; i < kCount; ++i)
        client.Get(Url("/id/" + std::to_string(i)), [&, i](HttpResponsePtr response) {
            // `i` is captured by value so that an answer counts for its own request, whatever
            // order the answers come in.
            ++calls[i];
            mismatched += !(response && response->body == std::to_string(i));
        });
    AwaitAnswers(client);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 1), kCount);
    EXPECT_EQ(mismatched, 0);
}

TEST(HttpClientNoResponse, RefusedConnection_IsNoResponseWithAWarning) {
    engine::LogCapture log;
    HttpClient client;
    auto answer = Exchange(
        client, Request(HttpMethod::Get,
                        "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/user?k=secret"));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "got no response"));
    // The query string must stay out of the log, since it can hold credentials.
    EXPECT_FALSE(log.Contains("secret"));
}

TEST(HttpClientNoResponse, EmptyOrCutOffReply_IsNoResponse) {
    // One reply is empty, the other promises 100 bytes and delivers 3. Neither the partial body
    // nor the 200 status may reach the caller, and the one recorded request shows there was no
    // retry.
    for (std::string reply :
         {std::string(), std::string("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc")}) {
        SCOPED_TRACE(reply);
        RawLoopbackServer server(reply);
        HttpClient client;
        auto answer = Exchange(client, Request(HttpMethod::Get, server.Url("/cut")));
        ASSERT_TRUE(answer);
        EXPECT_FALSE(*answer);
        EXPECT_EQ(server.Requests().size(), 1u);
    }
}

TEST(HttpClientNoResponse, UnusableRequest_IsNoResponseAndNothingIsSent) {
    RawLoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    HttpRequest injected = Request(HttpMethod::Get, server.Url("/x"));
    // Written out as it is, this value would end its line and become two headers.
    injected.headers = {{"X-Key", "token\r\nX-Admin: 1"}};
    HttpRequest unnamed = Request(HttpMethod::Get, server.Url("/x"));
    unnamed.headers = {{"", "value"}};
    const std::vector<HttpRequest> cases = {
        Request(HttpMethod::Get, ""),
        Request(HttpMethod::Get, "not an address"),
        Request(HttpMethod::Get, "file:///etc/hostname"),
        Request(HttpMethod::Get, "ftp://127.0.0.1/"),
        injected,
        unnamed,
    };
    HttpClient client;
    for (const auto& request : cases) {
        SCOPED_TRACE(request.url);
        auto answer = Exchange(client, request);
        ASSERT_TRUE(answer);
        EXPECT_FALSE(*answer);
    }
    // The two header cases point at this live server, so an empty list shows they were refused
    // before being sent.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpClientTest, ExchangeOutlastingTheTransferTimeout_IsNoResponse) {
    HttpClient client({.connectTimeout = 10s, .transferTimeout = 200ms});
    // The gate stays shut until TearDown, so the handler would wait up to 10 seconds while the
    // client gives up after 200 ms.
    auto answer = Exchange(client, Request(HttpMethod::Get, Url("/held")));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
}

TEST(HttpClientNoResponse, UntrustedCertificate_IsNoResponse) {
    auto folder =
        std::filesystem::temp_directory_path() / ("tw_http_tls_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string cert = (folder / "cert.pem").string(), key = (folder / "key.pem").string();
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);

    httplib::SSLServer server(cert.c_str(), key.c_str());
    bool reached = false;
    server.Get("/secure", [&](const httplib::Request&, httplib::Response& res) {
        reached = true;
        res.set_content("secret", "text/plain");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });

    HttpClient client;
    auto answer = Exchange(
        client, Request(HttpMethod::Get, "https://127.0.0.1:" + std::to_string(port) + "/secure"));

    while (!server.is_running()) std::this_thread::yield();
    server.stop();
    // Joining first makes `reached`, which a server thread may write, readable below. Cleanup also
    // comes before the assertions because a failed ASSERT returns at once, and destroying a thread
    // not yet joined would end the process.
    serving.join();
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
    EXPECT_FALSE(reached);
}

TEST_F(HttpClientTest, DestroyingTheClient_WithExchangesRunning_CallsNothingBack) {
    int calls = 0;
    {
        HttpClient client;
        for (int i = 0; i < 5; ++i) client.Get(Url("/held"), [&](HttpResponsePtr) { ++calls; });
        // All five are held at the server when the scope ends, so the client is destroyed in
        // mid-exchange.
        ASSERT_TRUE(gate_.AwaitArrivals(5));
    }
    gate_.Open();
    engine::MainThread::Drain();
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, DestroyingTheClient_WithAnswersQueued_CallsNothingBack) {
    int calls = 0;
    {
        HttpClient client;
        client.Get(Url("/echo"), [&](HttpResponsePtr) { ++calls; });
        ASSERT_TRUE(client.WaitUntilIdle(10s));
    }
    // The queued entry outlives the client and still counts as run, but it must not reach the
    // callback.
    EXPECT_EQ(engine::MainThread::Drain(), 1);
    EXPECT_EQ(calls, 0);
}

}  // namespace
