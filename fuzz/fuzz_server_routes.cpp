// Account requests with arbitrary bodies and header values, sent to a running stand-in server:
// every one is answered, and never with a server error.
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Log.h"
#include "server/StandInServer.h"

#include <httplib.h>

#include <memory>

namespace {

std::unique_ptr<tidewander::server::StandInServer> g_server;
int g_port = 0;

// Replaces each byte outside 0x20 to 0x7e with a dot and keeps the length, so that arbitrary text
// can stand in a header value: a carriage return and line feed inside it would otherwise end the
// header line.
std::string Printable(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '.';
    return text;
}

}  // namespace

// libFuzzer calls this once before the first input, so one server, held in g_server, answers all
// the inputs of the process.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static engine::LogCapture quiet(false);
    tidewander::server::ServerConfig config;
    config.address = "127.0.0.1";
    config.port = 0;
    config.dataFolder = (fuzzing::RunFolder() / "server").string();
    config.passwordHashesAtOnce = 2;
    g_server = std::make_unique<tidewander::server::StandInServer>();
    // The configured port is 0, so the clients must use the port that Start returns.
    g_port = g_server->Start(config);
    if (g_port <= 0) fuzzing::Fail("the server did not start");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    struct Route {
        const char* method;
        const char* path;
    };
    static const Route routes[] = {
        {"POST", "/auth/login"},          {"POST", "/auth/register"},         {"POST", "/auth/register/confirm"},
        {"POST", "/auth/register/resend-code"}, {"POST", "/auth/forgot-password"}, {"POST", "/auth/reset-password"},
        {"POST", "/auth/user/resend-code"}, {"POST", "/auth/user/confirm-email"}, {"GET", "/user"},
        {"PATCH", "/user"},               {"GET", "/cdn/mobile-content/sample_360.mp4?expiry=60"}};
    fuzzing::Bytes bytes(data, size);
    // The first byte picks the route: 19 % 11 = 8 is GET /user. The bytes after it are read in a
    // fixed order (version, key, body), and changing that order changes what a saved input means.
    const Route& route = routes[bytes.Byte() % std::size(routes)];
    httplib::Headers headers{{"X-Vantorel-Agent", "fuzz"}};
    // An odd byte sends the fixed version and takes no text from the input; an even one takes the
    // version from the input.
    headers.emplace("X-Vantorel-Version", (bytes.Byte() & 1) ? "1.0.0" : Printable(bytes.Text(12)));
    if (bytes.Byte() & 1) headers.emplace("X-Vantorel-Key", Printable(bytes.Text(80)));
    const std::string body = bytes.Rest();

    httplib::Client client("127.0.0.1", g_port);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    // The methods are C strings, so one side becomes a std::string to compare text instead of
    // pointers. A GET leaves the body unsent.
    httplib::Result answer = std::string(route.method) == "GET"
                                 ? client.Get(route.path, headers)
                                 : std::string(route.method) == "PATCH"
                                       ? client.Patch(route.path, headers, body, "application/json")
                                       : client.Post(route.path, headers, body, "application/json");
    // The result is empty when no response arrived, so a request that outlasts the read timeout
    // fails here too. Statuses below 500 are accepted, since refusing arbitrary input is a proper
    // answer.
    if (!answer) fuzzing::Fail("no answer");
    if (answer->status >= 500) {
        std::fprintf(stderr, "%s %s answered %d: %s\n", route.method, route.path, answer->status, answer->body.c_str());
        fuzzing::Fail("server error");
    }
    return 0;
}
