/*
 * Starts a seeded server inside the benchmark process, drives it from outside with wrk, and turns
 * wrk's printed text into numbers for the benchmark counters. Shared() builds the server on first
 * use; its constructor signs in and keeps the key, header options and media addresses that later
 * runs need. RunWrk() takes those strings and returns figures that Report() copies into a
 * benchmark's state. Fetch() and OpenAndSend() reach the same server without wrk, for single
 * answers and for connections held open.
 */
#include "bench/server/ServerBench.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <stdexcept>

namespace server_bench {

using tidewander::server::ServerConfig;

namespace {

// A value already in ms falls through unchanged: 850 us gives 0.85, 1.2 s gives 1200.
double Milliseconds(double value, const std::string& unit) {
    if (unit == "us") return value / 1000;
    if (unit == "s") return value * 1000;
    return value;
}

// curl may deliver a body in several pieces, hence the append; returning any other count would
// make it abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

}  // namespace

WrkResult RunWrk(const std::string& url, const std::string& options, int seconds) {
    // A shell parses this line: the address is quoted because of its '?', while `options` goes in
    // bare and must bring its own quotes. Error output joins the parsed text.
    std::string command = "wrk -t" + std::to_string(kWrkThreads) + " -c" + std::to_string(kWrkConnections) + " -d" +
                          std::to_string(seconds) + "s --latency " + options + " '" + url + "' 2>&1";
    // popen succeeds once the shell starts, even if wrk is missing; that case surfaces at the
    // zero-rate check below.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) throw std::runtime_error("cannot run wrk");
    std::string output;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe.get())) output += buffer.data();

    WrkResult result;
    std::smatch m;
    if (std::regex_search(output, m, std::regex(R"(Requests/sec:\s+([0-9.]+))")))
        result.requestsPerSecond = std::stod(m[1]);
    if (std::regex_search(output, m, std::regex(R"(([0-9]+) requests in)"))) result.requests = std::stod(m[1]);
    // The digits must touch the '%', so a figure such as 75.00% is passed over. A line "99% 1.25s"
    // is stored as latencyMs["99%"] = 1250.
    std::regex percentile(R"(\s+(50|75|90|99)%\s+([0-9.]+)(us|ms|s)\b)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), percentile); it != std::sregex_iterator();
         ++it)
        result.latencyMs[(*it)[1].str() + "%"] = Milliseconds(std::stod((*it)[2]), (*it)[3]);
    if (std::regex_search(output, m, std::regex(R"(Non-2xx or 3xx responses:\s+([0-9]+))")))
        result.failures += std::stod(m[1]);
    if (std::regex_search(
            output, m,
            std::regex(R"(Socket errors: connect ([0-9]+), read ([0-9]+), write ([0-9]+), timeout ([0-9]+))")))
        for (int i = 1; i <= 4; ++i) result.failures += std::stod(m[i]);
    std::regex reported(R"(^report (\w+) ([0-9.]+)$)", std::regex::multiline);
    for (auto it = std::sregex_iterator(output.begin(), output.end(), reported); it != std::sregex_iterator(); ++it)
        result.reported[(*it)[1]] = std::stod((*it)[2]);
    // The soak divides by this rate to size its run, so zero must not get through.
    if (result.requestsPerSecond == 0) throw std::runtime_error("wrk gave no figures:\n" + output);
    return result;
}

std::string Fetch(const std::string& url, const std::string& body, const std::string& key) {
    std::string answer;
    CURL* curl = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, "X-Vantorel-Agent: marivelle");
    headers = curl_slist_append(headers, "X-Vantorel-Version: 1.0.0");
    if (!key.empty()) headers = curl_slist_append(headers, ("X-Vantorel-Key: " + key).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // curl keeps only the pointer, so `body` has to live until the transfer ends.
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
    // Matches only compact text, with no space around the colon, and takes the first hit at any
    // depth; escapes stay undecoded.
    if (!std::regex_search(json, m, std::regex("\"" + name + "\":\"([^\"]*)\""))) throw std::runtime_error(json);
    return m[1];
}

int OpenAndSend(int port, const char* from, const std::string& bytes) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    // Binding first fixes the source address the server sees; local port 0 lets the system pick
    // one. MSG_NOSIGNAL turns a closed peer into an error instead of a process-ending SIGPIPE.
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0 ||
        send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0)
        throw std::runtime_error("cannot reach the server");
    return fd;
}

// The kernel gives this figure in kB: "VmRSS: 20480 kB" returns 20971520. Without such a line the
// result is 0.
double ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024;
    return 0;
}

SeededServer::SeededServer() {
    // mkdtemp overwrites the X's in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-server-bench-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    ServerConfig config;  // default workers and limits, as shipped
    config.port = 0;
    config.dataFolder = folder;
    config.passwordOpsLimit = 1;
    config.passwordMemLimit = 8192;
    server.Start(config);
    server.Seed();
    // Each temporary stream closes at the end of its statement, so both files are complete before
    // their addresses are requested.
    std::ofstream(server.MediaFolder() / "floor.bin", std::ios::binary) << std::string(1024, 'x');
    std::ofstream(server.MediaFolder() / "large.bin", std::ios::binary) << std::string(8 << 20, 'x');
    // Signing in comes first because the two address requests below send this key.
    key = Member(Fetch(server.BaseUrl() + "/auth/login",
                       R"({"username":")" + config.demoEmail + R"(","password":")" + config.demoPassword + R"("})",
                       ""),
                 "token");
    headers = "-H 'X-Vantorel-Agent: marivelle' -H 'X-Vantorel-Version: 1.0.0' -H 'X-Vantorel-Key: " + key + "'";
    floorUrl = Member(Fetch(server.BaseUrl() + "/cdn/mobile-content/floor.bin?expiry=3600", "", key), "url");
    largeUrl = Member(Fetch(server.BaseUrl() + "/cdn/mobile-content/large.bin?expiry=3600", "", key), "url");
}

SeededServer::~SeededServer() {
    // The server stops before its data folder is deleted from under it.
    server.Stop();
    std::filesystem::remove_all(folder);
}

SeededServer& Shared() {
    // Initialised once even when several threads call together, and destroyed at normal exit.
    static SeededServer fixture;
    return fixture;
}

void Report(benchmark::State& state, const WrkResult& result) {
    state.counters["req_per_s"] = result.requestsPerSecond;
    // Keeps the two digits of the name: "99%" becomes "p99_ms".
    for (const auto& [name, ms] : result.latencyMs) state.counters["p" + name.substr(0, 2) + "_ms"] = ms;
    state.counters["failed"] = result.failures;
}

int RunQuietly(int argc, char** argv) {
    // Results still show, since the benchmark library prints them to stdout; wrk's errors go to
    // its own pipe.
    if (!freopen("/dev/null", "w", stderr)) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

}  // namespace server_bench
