#pragma once
// The stand-in account and content server, started in-process or by `tidewander-server`.
//
//   tidewander::server::StandInServer server;
//   int port = server.Start(config);   // config.port = 0 picks a free loopback port
//   server.Seed();                     // demo account and sample media, when wanted
//   ...
//   server.Stop();
#include "server/ServerConfig.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace tidewander::server {

class StandInServer {
public:
    // Seconds since the epoch; tests pass a clock they step by hand.
    using Clock = std::function<std::int64_t()>;

    explicit StandInServer(Clock clock = {});
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    // Opens the data folder, binds and serves on background threads. Returns the bound port;
    // throws std::runtime_error when the folder, the key or the address cannot be used.
    int Start(const ServerConfig& config);
    // Stops serving and waits for the worker threads; safe to call twice.
    void Stop();
    bool IsRunning() const;
    // Worker threads inside a request right now (0 when idle or stopped).
    size_t BusyWorkers() const;

    int Port() const;
    // "http://address:port", the base every request path goes behind.
    std::string BaseUrl() const;
    std::filesystem::path OutboxFolder() const;
    std::filesystem::path MediaFolder() const;

    // Creates the demo account (activated) unless it exists, and writes the sample media with
    // the ffmpeg command-line tool unless they exist. False when a step failed (logged).
    bool Seed();

private:
    struct Running;
    Clock clock_;
    std::unique_ptr<Running> running_;
};

}  // namespace tidewander::server
