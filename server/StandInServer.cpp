/*
 * Assembles the HTTP server from the account store, key signer, mail outbox and route handlers,
 * and controls its life. Start builds a Running object, installs the hooks, registers the routes,
 * binds the address and starts a listener thread; running_ is set last and doubles as the mark
 * that the server is up. An API request meets the version check first, then its route, and the
 * exception and error handlers fill in failed answers. Stop ends and joins the listener before
 * dropping Running. Seed needs a started server, while the getters give zero or empty values
 * without one.
 */
#include "server/StandInServer.h"

#include "platform/engine/Log.h"
#include "server/AccessKeys.h"
#include "server/AccountRoutes.h"
#include "server/AccountStore.h"
#include "server/AppVersion.h"
#include "server/ContentRoutes.h"
#include "server/Credentials.h"
#include "server/GatedHttpServer.h"
#include "server/JsonAnswer.h"
#include "server/MailOutbox.h"
#include "server/MediaSeeder.h"
#include "server/PrivateFiles.h"
#include "server/SmtpRelay.h"
#include "server/UrlSigner.h"

#include <httplib.h>
#include <sys/socket.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace tidewander::server {
namespace {
constexpr const char* kAgentHeader = "X-Vantorel-Agent";
constexpr const char* kVersionHeader = "X-Vantorel-Version";
// 65,536 bytes, given both to the connection gate and to httplib. The 413 text in StatusMessage
// spells the size out, so the two must change together.
constexpr size_t kMaxBodyBytes = 64 * 1024;

// Selects the paths under the version check. /user must match exactly while the other two are
// prefixes, so /health stays outside and an outdated app can still probe the server.
bool IsApiPath(const std::string& path) {
    return path.starts_with("/auth/") || path == "/user" || path.starts_with("/cdn/");
}

// Bodies for the answers that the HTTP layer itself gives.
const char* StatusMessage(int status) {
    switch (status) {
        case 400:
            return "Bad request.";
        case 404:
            return "Not found.";
        case 405:
            return "Method not allowed.";
        case 408:
            return "The request did not arrive in time.";
        case 413:
            return "The request body is larger than 64 KiB.";
        case 414:
            return "The request address is too long.";
        case 416:
            return "The requested range is not available.";
        case 431:
            return "The request headers are too large.";
        case 501:
            return "This transfer coding is not supported.";
        case 503:
            return "Too many connections. Please try again shortly.";
        default:
            return "The request could not be handled.";
    }
}

std::string ErrorBody(int status) {
    return engine::Json{{"error", StatusMessage(status)}}.dump();
}

// The configured counts are signed, so they are raised to a floor before the cast: -1 cast
// straight to size_t would become a huge number and lift the limit. A header budget of 200 bytes
// becomes 1024, and a connection limit of 0 becomes 1.
ConnectionLimits LimitsOf(const ServerConfig& c) {
    ConnectionLimits limits;
    limits.request.maxHeaderCount = static_cast<size_t>(std::max(1, c.maxHeaderCount));
    limits.request.maxHeaderBytes = static_cast<size_t>(std::max(1024, c.maxHeaderBytes));
    limits.request.maxBodyBytes = kMaxBodyBytes;
    limits.requestDeadline = std::chrono::milliseconds(c.requestDeadlineMilliseconds);
    limits.idleTimeout = std::chrono::milliseconds(c.idleTimeoutMilliseconds);
    limits.connectionsPerAddress = static_cast<size_t>(std::max(1, c.connectionsPerAddress));
    limits.maxConnections = static_cast<size_t>(std::max(1, c.maxConnections));
    return limits;
}

// Threads that read the connections: one per four workers, at most four. Reading is cheap
// beside serving, but one thread alone puts every client's bytes in one queue.
size_t WatchThreads(const ServerConfig& c) {
    // 10 workers give 2 threads; 3 workers divide to 0 and are raised to 1; 40 workers give 10 and
    // are cut to 4.
    return static_cast<size_t>(std::clamp(c.workerThreads / 4, 1, 4));
}

std::int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
}  // namespace

// Members are built in declaration order and destroyed in reverse, so the order matters: keys and
// accounts take the store, credentials takes the signer's key, outbox takes the relay, and http
// goes before the routes registered on it. The listener must be joined before this object is
// destroyed, since destroying a joinable std::thread ends the process.
struct StandInServer::Running {
    // The store is opened before the signing key is loaded because PreparedStore makes the data
    // folder, where the key file may live. An empty smtpUrl leaves relay null, and a
    // passwordHashesAtOnce of 0 or less falls back to the hardware thread count.
    Running(const ServerConfig& c, Clock clock)
        : config(c),
          store(PreparedStore(c)),
          signer(UrlSigner::LoadOrCreateKey(c.SigningKeyFile())),
          credentials(signer.Key(), static_cast<unsigned long long>(c.passwordOpsLimit),
                      static_cast<size_t>(c.passwordMemLimit),
                      c.passwordHashesAtOnce > 0 ? static_cast<size_t>(c.passwordHashesAtOnce)
                                                 : std::thread::hardware_concurrency()),
          keys(*store, c.tokenLifetimeSeconds),
          relay(c.smtpUrl.empty() ? nullptr : std::make_unique<SmtpRelay>(c.smtpUrl)),
          outbox(c.OutboxFolder(), c.mailFrom, relay.get()),
          accounts(config, clock, *store, credentials, keys, outbox),
          content(c.MediaFolder(), c.maxAddressLifetimeSeconds, clock, signer, keys),
          http(LimitsOf(c), WatchThreads(c), static_cast<size_t>(std::max(1, c.workerThreads)), ErrorBody) {}

    // Creates the data and media folders before anything opens a file in them, then opens
    // the store the configuration names.
    static std::unique_ptr<AccountStore> PreparedStore(const ServerConfig& c) {
        PrivateFiles::MakeFolder(c.dataFolder);
        std::error_code ignored;
        if (!std::filesystem::exists(c.MediaFolder(), ignored))
            PrivateFiles::MakeFolder(c.MediaFolder());
        return AccountStore::Open(c);
    }

    ServerConfig config;
    std::unique_ptr<AccountStore> store;
    UrlSigner signer;
    Credentials credentials;
    AccessKeys keys;
    std::unique_ptr<SmtpRelay> relay;
    MailOutbox outbox;
    AccountRoutes accounts;
    ContentRoutes content;
    GatedHttpServer http;
    std::thread listener;
    int port = 0;
    std::string baseUrl;
};

// Calling an empty Clock would throw std::bad_function_call, so SystemNow takes its place here.
StandInServer::StandInServer(Clock clock) : clock_(clock ? std::move(clock) : Clock(SystemNow)) {}

StandInServer::~StandInServer() {
    Stop();
}

// The pieces are assembled in a local object, so a throw on the way, for example on a busy port,
// destroys them and leaves running_ empty for another Start.
int StandInServer::Start(const ServerConfig& config) {
    if (running_) throw std::runtime_error("the stand-in server is already running");
    auto running = std::make_unique<Running>(config, clock_);
    // These references stay good after the unique_ptr moves into running_, because the move hands
    // over the pointer and leaves the Running object in place. The version check and the listener
    // thread rely on that.
    GatedHttpServer& http = running->http;
    const ServerConfig& settings = running->config;

    // The gate frames and limits bodies before the library reads them; this is a second line.
    http.set_payload_max_length(kMaxBodyBytes);
    // The library's default adds SO_REUSEPORT, which lets a second server share a busy port.
    http.set_socket_options([](int socket) {
        int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });

    // Version and forced-upgrade checks come before routing, so they hold for every API path.
    http.set_pre_routing_handler([&settings](const httplib::Request& req, httplib::Response& res) {
        // This httplib applies a Range header to every answer, errors included, without
        // clamping it to the content; the media route handles Range itself instead. The
        // request object is the server's own non-const one.
        const_cast<httplib::Request&>(req).ranges.clear();
        if (!IsApiPath(req.path)) return httplib::Server::HandlerResponse::Unhandled;
        bool outdated =
            AppVersion::IsBelow(req.get_header_value(kVersionHeader), settings.minimumAppVersion);
        // A gone=1 query on a /cdn/ path brings the upgrade answer whatever version the app
        // reports.
        bool forced = req.path.starts_with("/cdn/") && req.get_param_value("gone") == "1";
        if (!outdated && !forced) return httplib::Server::HandlerResponse::Unhandled;
        JsonAnswer::Error(res, 410, "Please update the app to continue.");
        return httplib::Server::HandlerResponse::Handled;
    });
    http.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            // A non-empty body means that a route or the version check has already written its own
            // message, which is kept. An unknown path arrives with an empty body and gets "Not
            // found."
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            JsonAnswer::Error(res, res.status, StatusMessage(res.status));
            return httplib::Server::HandlerResponse::Handled;
        }));
    http.set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const StoreUnavailable& e) {
                // The detail goes to the log while the client gets a general text. The return
                // below keeps the 503 from being overwritten by the 500 at the end.
                engine::Log::Error("{} {}: {}", req.method, req.path, e.what());
                JsonAnswer::Error(res, 503, "The service is unavailable just now. Please try again.");
                return;
            } catch (const std::exception& e) {
                engine::Log::Error("{} {} failed: {}", req.method, req.path, e.what());
            } catch (...) {
                engine::Log::Error("{} {} failed", req.method, req.path);
            }
            JsonAnswer::Error(res, 500, "Something went wrong on the server.");
        });
    // The key header is never logged, and neither is the query (it holds signatures).
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        if (req.path == "/health") return;  // probed every few seconds
        engine::Log::Info("{} {} {} from {} agent=\"{}\" version=\"{}\"", req.method, req.path,
                          res.status, req.remote_addr, req.get_header_value(kAgentHeader),
                          req.get_header_value(kVersionHeader));
    });

    // The app's connectivity probe: a plain GET without the app's headers.
    http.Get("/health", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"status":"ok"})", "application/json");
    });
    // Routes go in before the listener starts, since httplib does not guard its handler lists
    // against changes while it serves requests.
    running->accounts.Register(http);
    running->content.Register(http);

    // Port 0 lets the system choose and yields the chosen number; a fixed port yields itself or
    // -1, so both ways of failing meet in the one check below.
    int port = settings.port == 0
                   ? http.bind_to_any_port(settings.address)
                   : (http.bind_to_port(settings.address, settings.port) ? settings.port : -1);
    if (port <= 0)
        throw std::runtime_error(
            fmt::format("cannot listen on {}:{}", settings.address, settings.port));
    running->port = port;
    running->baseUrl = fmt::format("http://{}:{}", settings.address, port);
    // This has to follow the bind, as with port 0 the address is not known earlier. A publicUrl
    // changes the base given to the content routes, while BaseUrl() keeps the listening address.
    running->content.SetBaseUrl(settings.publicUrl.empty() ? running->baseUrl : settings.publicUrl);
    running->content.SetBytesPerSecond(settings.mediaBytesPerSecond);
    running->listener = std::thread([&http] { http.Listen(); });
    // A stop that came before the listener loop began would be missed.
    while (!http.is_running()) std::this_thread::yield();
    engine::Log::Info("stand-in server listening on {}", running->baseUrl);
    running_ = std::move(running);
    return port;
}

void StandInServer::Stop() {
    if (!running_) return;
    // The order matters: stop makes Listen return, join waits for that, and only then may Running
    // and the routes inside it be destroyed.
    running_->http.stop();
    running_->listener.join();
    running_.reset();
}

// running_ is read without a lock here and in the getters below, so Start and Stop must not
// overlap with these calls.
bool StandInServer::IsRunning() const {
    return running_ != nullptr;
}

size_t StandInServer::BusyWorkers() const {
    return running_ ? running_->http.BusyWorkers() : 0;
}

int StandInServer::Port() const {
    return running_ ? running_->port : 0;
}

std::string StandInServer::BaseUrl() const {
    return running_ ? running_->baseUrl : std::string();
}

std::filesystem::path StandInServer::OutboxFolder() const {
    return running_ ? running_->outbox.Folder() : std::filesystem::path();
}

std::filesystem::path StandInServer::MediaFolder() const {
    return running_ ? running_->config.MediaFolder() : std::filesystem::path();
}

bool StandInServer::Seed() {
    if (!running_) throw std::runtime_error("start the stand-in server before seeding it");
    const ServerConfig& c = running_->config;
    // An existing account is left as it is, so a new demoPassword in the configuration does not
    // change its password. The hash is computed only when the account is missing.
    if (!running_->store->FindByEmail(c.demoEmail)) {
        Account demo{0,           c.demoName,
                     c.demoEmail, running_->credentials.HashPassword(c.demoPassword),
                     "20000101",  true};
        running_->store->CreateAccount(demo, clock_());
        engine::Log::Info("demo account {} created", c.demoEmail);
    }
    return MediaSeeder::SeedSamples(c.MediaFolder(), c.renderedMediaFolder);
}

}  // namespace tidewander::server
