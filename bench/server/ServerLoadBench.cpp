// Load on the stand-in server with its default worker count, measured with wrk on loopback
// (64 connections, 10 s each): GET /user with a valid key and the signed-address request,
// against the baseline of a small static media file served by the same server; then GET /user
// again while 40 clients trickle requests that never finish, and after media downloads that
// were closed unread. Each case is one wrk run; the counters carry requests per second,
// latency percentiles (ms), failed requests, the ratio of requests per second to the
// baseline, and for the last cases the workers still busy when wrk starts and ends.
#include "server/StandInServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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
        ServerConfig config;  // default workers and limits, as shipped
        config.port = 0;
        config.dataFolder = folder;
        config.passwordOpsLimit = 1;
        config.passwordMemLimit = 8192;
        server.Start(config);
        server.Seed();
        std::ofstream(server.MediaFolder() / "floor.bin", std::ios::binary)
            << std::string(1024, 'x');
        std::ofstream(server.MediaFolder() / "large.bin", std::ios::binary)
            << std::string(8 << 20, 'x');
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
        largeUrl = Member(
            Fetch(server.BaseUrl() + "/cdn/mobile-content/large.bin?expiry=3600", "", key), "url");
    }
    ~Fixture() {
        server.Stop();
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    StandInServer server;
    std::string key, headers, floorUrl, largeUrl;
};

// A connection from a loopback address that sends `bytes` and keeps the socket open.
int OpenAndSend(int port, const char* from, const std::string& bytes) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0 ||
        send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0)
        throw std::runtime_error("cannot reach the server");
    return fd;
}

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

void BM_GetUser_While40ClientsTrickle(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int> slow;
        for (int i = 0; i < 40; ++i)
            slow.push_back(OpenAndSend(Shared().server.Port(), "127.0.0.2", "GET /user HTTP/1.1\r\nHo"));
        WrkResult result = RunWrk(Shared().server.BaseUrl() + "/user", Shared().headers);
        for (int fd : slow) close(fd);
        Report(state, result);
    }
}

void BM_GetUser_AfterDownloadsClosedUnread(benchmark::State& state) {
    for (auto _ : state) {
        std::string path = Shared().largeUrl.substr(Shared().largeUrl.find("/media/"));
        for (int i = 0; i < 32; ++i)
            close(OpenAndSend(Shared().server.Port(), "127.0.0.3",
                              "GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n"));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        state.counters["busy_before"] = static_cast<double>(Shared().server.BusyWorkers());
        WrkResult result = RunWrk(Shared().server.BaseUrl() + "/user", Shared().headers);
        Report(state, result);
    }
}

void BM_LargeMediaFile(benchmark::State& state) {
    for (auto _ : state) {
        WrkResult result = RunWrk(Shared().largeUrl, "");
        Report(state, result);
        // wrk drops its connections mid-download when its time is up.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        state.counters["busy_after"] = static_cast<double>(Shared().server.BusyWorkers());
        state.counters["user_after"] = static_cast<double>(
            Fetch(Shared().server.BaseUrl() + "/user", "", Shared().key).find("\"name\"") !=
            std::string::npos);
    }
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
BENCHMARK(BM_GetUser_While40ClientsTrickle)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_GetUser_AfterDownloadsClosedUnread)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_LargeMediaFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    // Every request is logged to stderr, as in service; keep those lines off the terminal.
    if (!freopen("/dev/null", "w", stderr)) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
