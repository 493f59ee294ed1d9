// Load on the stand-in server, measured with wrk on loopback (64 connections, 10 s each):
// GET /user with a valid key and the signed-address request, against the baseline of a
// small static media file served by the same server. Each case is one wrk run; the counters
// carry requests per second, latency percentiles (ms), failed requests, and the ratio of
// requests per second to the baseline.
#include "server/StandInServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <stdlib.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>

namespace {

using tidewander::server::ServerConfig;
using tidewander::server::StandInServer;

struct WrkResult {
    double requestsPerSecond = 0;
    std::map<std::string, double> latencyMs;  // "50%", "75%", "90%", "99%"
    double failures = 0;                      // non-2xx answers and socket errors
};

double Milliseconds(double value, const std::string& unit) {
    if (unit == "us") return value / 1000;
    if (unit == "s") return value * 1000;
    return value;
}

WrkResult RunWrk(const std::string& url, const std::string& headers) {
    std::string command = "wrk -t4 -c64 -d10s --latency " + headers + " '" + url + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) throw std::runtime_error("cannot run wrk");
    std::string output;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe.get())) output += buffer.data();

    WrkResult result;
    std::smatch m;
    if (std::regex_search(output, m, std::regex(R"(Requests/sec:\s+([0-9.]+))")))
        result.requestsPerSecond = std::stod(m[1]);
    std::regex percentile(R"(\s+(50|75|90|99)%\s+([0-9.]+)(us|ms|s)\b)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), percentile);
         it != std::sregex_iterator(); ++it)
        result.latencyMs[(*it)[1].str() + "%"] = Milliseconds(std::stod((*it)[2]), (*it)[3]);
    if (std::regex_search(output, m, std::regex(R"(Non-2xx or 3xx responses:\s+([0-9]+))")))
        result.failures += std::stod(m[1]);
    if (std::regex_search(
            output, m,
            std::regex(
                R"(Socket errors: connect ([0-9]+), read ([0-9]+), write ([0-9]+), timeout ([0-9]+))")))
        for (int i = 1; i <= 4; ++i) result.failures += std::stod(m[i]);
    if (result.requestsPerSecond == 0) throw std::runtime_error("wrk gave no figures:\n" + output);
    return result;
}

size_t Collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

std::string Fetch(const std::string& url, const std::string& body, const std::string& key) {
    std::string answer;
    CURL* curl = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, "X-Vantorel-Agent: marivelle");
    headers = curl_slist_append(headers, "X-Vantorel-Version: 1.0.0");
    if (!key.empty()) headers = curl_slist_append(headers, ("X-Vantorel-Key: " + key).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (!body.empty()) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_perform(curl);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return answer;
}

std::string Member(const std::string& json, const std::string& name) {
    std::smatch m;
    if (!std::regex_search(json, m, std::regex("\"" + name + "\":\"([^\"]*)\"")))
        throw std::runtime_error(json);
    return m[1];
}

// One server for the whole run: the demo account signed in, a 1 KiB file for the baseline.
struct Fixture {
    Fixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tw-server-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        ServerConfig config;
        config.port = 0;
        config.dataFolder = folder;
        config.workerThreads = 64;
        config.passwordOpsLimit = 1;
        config.passwordMemLimit = 8192;
        server.Start(config);
        server.Seed();
        std::ofstream(server.MediaFolder() / "floor.bin", std::ios::binary)
            << std::string(1024, 'x');
        key = Member(Fetch(server.BaseUrl() + "/auth/login",
                           R"({"username":")" + config.demoEmail + R"(","password":")" +
                               config.demoPassword + R"("})",
                           ""),
                     "token");
        headers =
            "-H 'X-Vantorel-Agent: marivelle' -H 'X-Vantorel-Version: 1.0.0' -H 'X-Vantorel-Key: " +
            key + "'";
        floorUrl = Member(
            Fetch(server.BaseUrl() + "/cdn/mobile-content/floor.bin?expiry=3600", "", key), "url");
    }
    ~Fixture() {
        server.Stop();
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    StandInServer server;
    std::string key, headers, floorUrl;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

double g_floorRequestsPerSecond = 0;

void Report(benchmark::State& state, const WrkResult& result) {
    state.SetIterationTime(10.0);
    state.counters["req_per_s"] = result.requestsPerSecond;
    for (const auto& [name, ms] : result.latencyMs)
        state.counters["p" + name.substr(0, 2) + "_ms"] = ms;
    state.counters["failed"] = result.failures;
    if (g_floorRequestsPerSecond > 0)
        state.counters["x_floor"] = result.requestsPerSecond / g_floorRequestsPerSecond;
}

void BM_StaticFile_Baseline(benchmark::State& state) {
    for (auto _ : state) {
        WrkResult result = RunWrk(Shared().floorUrl, "");
        g_floorRequestsPerSecond = result.requestsPerSecond;
        Report(state, result);
    }
}

void BM_GetUser(benchmark::State& state) {
    for (auto _ : state)
        Report(state, RunWrk(Shared().server.BaseUrl() + "/user", Shared().headers));
}

void BM_SignedAddress(benchmark::State& state) {
    for (auto _ : state)
        Report(state,
               RunWrk(Shared().server.BaseUrl() + "/cdn/mobile-content/Sample_360.m3u8?expiry=600",
                      Shared().headers));
}

}  // namespace

BENCHMARK(BM_StaticFile_Baseline)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_GetUser)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_SignedAddress)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    // Every request is logged to stderr, as in service; keep those lines off the terminal.
    if (!freopen("/dev/null", "w", stderr)) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
