#pragma once
// Shared by the server benchmarks: wrk runs and their figures, plain requests, raw loopback
// connections, the process's resident memory, and one seeded stand-in server.
#include "server/StandInServer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

namespace server_bench {

struct WrkResult {
    double requestsPerSecond = 0;
    double requests = 0;
    std::map<std::string, double> latencyMs;  // "50%", "75%", "90%", "99%"
    double failures = 0;                      // non-2xx answers and socket errors
    std::map<std::string, double> reported;   // "name value" lines a script's done() printed
};

constexpr int kWrkThreads = 4;
constexpr int kWrkConnections = 64;

// wrk (kWrkThreads threads) with kWrkConnections connections on loopback for `seconds`; `options` go
// before the address (headers, a Lua script).
WrkResult RunWrk(const std::string& url, const std::string& options, int seconds = 10);

// One plain request (a body makes it a POST) with the app's agent headers; the answer's body.
std::string Fetch(const std::string& url, const std::string& body, const std::string& key);
// A text member of a JSON answer; throws when there is none.
std::string Member(const std::string& json, const std::string& name);

// A connection from loopback address `from` that sends `bytes` and stays open; its socket.
int OpenAndSend(int port, const char* from, const std::string& bytes);

// Resident memory of this process, in bytes.
double ResidentBytes();

// One server for the whole run, as shipped (default workers and limits, cheap password
// hashing): seeded, the demo account signed in, a 1 KiB and an 8 MiB media file.
struct SeededServer {
    SeededServer();
    ~SeededServer();

    std::string folder;
    tidewander::server::StandInServer server;
    std::string key, headers, floorUrl, largeUrl;
};
SeededServer& Shared();

// Counters for one wrk run: requests per second, percentiles, failures.
void Report(benchmark::State& state, const WrkResult& result);

// Runs the registered benchmarks. Every request is logged to stderr, as in service; those
// lines are kept off the terminal.
int RunQuietly(int argc, char** argv);

}  // namespace server_bench
