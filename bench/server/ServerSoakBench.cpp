// Soaks of the stand-in server, each one long run with the resident memory of the process (the
// server and the client) read before and after:
//  - 10^5 mixed requests from wrk (64 connections: the user record, signed addresses, ranged
//    media, a missing file) with the app's HTTP client asking for the user record beside it;
//    no 5xx answer and every client callback run.
//  - GET /user under wrk while hostile clients trickle, close downloads early, send oversized
//    chunked bodies, header floods and bodies with NaN, huge numbers and malformed UTF-8,
//    beside the same wrk run without them (the baseline), and beside threads that only burn
//    the processor time the hostile clients' threads used (the part of the p99 rise that is
//    the machine being shared with the load generators rather than the server's own work for
//    hostile clients); the three take turns in three rounds. p99 ratios, hostile answers by
//    class and connections by kind, memory before, after the first round and at the end.
// TW_SOAK_SECONDS sets the time of each of the three conditions, over the rounds (default 60),
// TW_SOAK_HOSTILE_CLIENTS how many clients of each hostile kind run at once (default 1).
#include "bench/server/ServerBench.h"
#include "platform/engine/MainThread.h"
#include "platform/http.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace server_bench;

constexpr int kMixedRequests = 100000;

// A positive whole number from the environment, else `fallback`.
int Setting(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}

std::string PathOf(const std::string& url) { return url.substr(url.find('/', url.find("//") + 2)); }

// A wrk script cycling through the mix; each thread stops after its share and the totals by
// answer class are printed as "report" lines.
std::string WriteMixScript() {
    const auto& s = Shared();
    const std::string headers = "{[\"X-Vantorel-Agent\"]=\"marivelle\", [\"X-Vantorel-Version\"]=\"1.0.0\", "
                                "[\"X-Vantorel-Key\"]=\"" + s.key + "\"}";
    const std::string path = s.folder + "/mix.lua";
    std::ofstream(path) << "local h = " << headers << "\n"
                        << "local share = " << kMixedRequests / kWrkThreads << "\n"
                        << "local user = wrk.format('GET', '/user', h)\n"
                        << "local address = wrk.format('GET', '/cdn/mobile-content/floor.bin?expiry=600', h)\n"
                        << "local media = wrk.format('GET', '" << PathOf(s.floorUrl) << "', {Range='bytes=10-99'})\n"
                        << "local missing = wrk.format('GET', '/cdn/mobile-content/none.bin?expiry=600', h)\n"
                        << R"(local mix = {user, user, user, user, user, address, address, media, media, missing}
local threads = {}
function setup(thread) table.insert(threads, thread) end
function init(args) sent = 0; answered = 0; ok = 0; refused = 0; failed = 0 end
function request() sent = sent + 1; return mix[sent % #mix + 1] end
function response(status, headers, body)
  answered = answered + 1
  if status >= 500 then failed = failed + 1 elseif status >= 400 then refused = refused + 1 else ok = ok + 1 end
  if answered >= share then wrk.thread:stop() end
end
function done(summary, latency, requests)
  local totals = {ok = 0, refused = 0, failed = 0}
  for _, thread in ipairs(threads) do
    for name, _ in pairs(totals) do totals[name] = totals[name] + thread:get(name) end
  end
  for name, value in pairs(totals) do io.write(string.format("report %s %d\n", name, value)) end
end
)";
    return path;
}

void BM_Soak_100kMixedRequestsBesideTheClient(benchmark::State& state) {
    const auto& s = Shared();
    const std::string script = WriteMixScript();
    for (auto _ : state) {
        // Warm: threads, pools, caches. Its rate sets the run's length: wrk's threads stop at
        // their shares, but wrk itself waits out its whole duration.
        const double rate = RunWrk(s.server.BaseUrl() + "/user", s.headers, 3).requestsPerSecond;
        const int seconds = static_cast<int>(1.5 * kMixedRequests / rate) + 2;
        const double before = ResidentBytes();

        auto wrk = std::async(std::launch::async,
                              [&] { return RunWrk(s.server.BaseUrl(), "-s '" + script + "'", seconds); });
        platform::HttpClient client;
        std::atomic<long> sent{0}, answered{0}, clientOk{0};
        auto ask = [&] {
            platform::HttpRequest request;
            request.url = s.server.BaseUrl() + "/user";
            request.headers = {{"X-Vantorel-Agent", "marivelle"}, {"X-Vantorel-Version", "1.0.0"},
                               {"X-Vantorel-Key", s.key}};
            ++sent;
            client.Send(std::move(request), [&](platform::HttpResponsePtr response) {
                ++answered;
                clientOk += response && response->status == 200;
            });
        };
        while (wrk.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
            while (sent - answered < 8) ask();
            engine::MainThread::Drain();
        }
        client.WaitUntilIdle(std::chrono::seconds(30));
        engine::MainThread::Drain();
        const WrkResult result = wrk.get();
        const double after = ResidentBytes();

        Report(state, result);
        state.counters.erase("req_per_s");  // wrk idles once the shares are answered
        const double requests = result.reported.at("ok") + result.reported.at("refused") +
                                result.reported.at("failed") + static_cast<double>(answered);
        state.SetIterationTime(seconds);
        state.counters["requests"] = requests;
        state.counters["answers_5xx"] = result.reported.at("failed");
        state.counters["answers_4xx"] = result.reported.at("refused");  // the missing file, by design
        state.counters["client_sent"] = static_cast<double>(sent);
        state.counters["client_lost"] = static_cast<double>(sent - answered);
        state.counters["client_not_200"] = static_cast<double>(answered - clientOk);
        state.counters["rss_before_MB"] = before / (1 << 20);
        state.counters["rss_after_MB"] = after / (1 << 20);
        state.counters["rss_growth_B_per_req"] = (after - before) / requests;
    }
}

// The status of the answer on `fd`, 0 when none came within 5 s or the server closed.
int AnswerStatus(int fd) {
    timeval wait{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char head[32] = {};
    const ssize_t n = recv(fd, head, sizeof head - 1, 0);
    close(fd);
    return n >= 12 && std::string_view(head, 5) == "HTTP/" ? std::atoi(head + 9) : 0;
}

std::string Post(const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: x\r\nX-Vantorel-Agent: marivelle\r\nX-Vantorel-Version: 1.0.0\r\n"
           "X-Vantorel-Key: " + Shared().key + "\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Kinds 0 to 5 are the Hostile() clients, the last one the tricklers.
constexpr int kHostileKinds = 6;
constexpr int kHostileThreads = kHostileKinds + 1;
const char* const kKindNames[kHostileThreads] = {"early_closed", "endless_chunked", "header_flood",
                                                  "bad_bodies_a", "bad_bodies_b", "bad_bodies_c",
                                                  "trickling"};

struct HostileCounts {
    std::atomic<long> sent{0}, answered2xx{0}, answered4xx{0}, answered5xx{0}, unanswered{0};
    std::array<std::atomic<long>, kHostileThreads> byKind{};
};

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double LoadAverage() {
    double oneMinute = 0;
    std::ifstream("/proc/loadavg") >> oneMinute;
    return oneMinute;
}

// One hostile client after another until `stop`, from its own loopback address.
// `cpuSeconds` is the processor time the thread used, when it ends.
void Hostile(int kind, const std::atomic<bool>& stop, HostileCounts& counts, double& cpuSeconds) {
    const double cpuAtStart = ThreadCpuSeconds();
    const auto& s = Shared();
    const std::string from = "127.0.0." + std::to_string(10 + kind);
    const std::vector<std::string> bodies = {
        R"({"username":NaN,"password":"x"})",
        R"({"username":"a@b.c","password":1e99999})",
        R"({"name":"\ud800","email":"a@b.c","password":"xxxxxxxxxx","birthDate":"20000101"})",
        "{\"name\":\"\xff\xfe\xc0\xaf\",\"email\":\"a@b.c\",\"password\":\"xxxxxxxxxx\"}",
        R"({"name":"x","email":"a@b.c","password":"xxxxxxxxxx","birthDate":99999999999999999999999})",
        std::string(2000, '[') + std::string(2000, ']'),
    };
    const std::vector<std::string> paths = {"/auth/login", "/auth/register", "/user", "/auth/forgot-password"};
    for (long round = 0; !stop; ++round) {
        int status = 0;
        try {
            switch (kind) {
                case 0: {  // a download closed after its first bytes
                    const int fd = OpenAndSend(s.server.Port(), from.c_str(),
                                               "GET " + PathOf(s.largeUrl) + " HTTP/1.1\r\nHost: x\r\n\r\n");
                    status = AnswerStatus(fd);
                    break;
                }
                case 1: {  // a chunked body that never ends
                    int fd = OpenAndSend(s.server.Port(), from.c_str(),
                                         "POST /auth/register HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n");
                    const std::string chunk = "1000\r\n" + std::string(0x1000, 'a') + "\r\n";
                    for (int i = 0; i < 40 && send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0; ++i) {
                    }
                    status = AnswerStatus(fd);
                    break;
                }
                case 2: {  // a flood of header lines
                    std::string head = "GET /user HTTP/1.1\r\nHost: x\r\n";
                    for (int i = 0; i < 400; ++i) head += "X-Flood-" + std::to_string(i) + ": " + std::string(60, 'f') + "\r\n";
                    status = AnswerStatus(OpenAndSend(s.server.Port(), from.c_str(), head + "\r\n"));
                    break;
                }
                default: {  // hostile values in well-framed bodies
                    const std::string& body = bodies[static_cast<std::size_t>(round) % bodies.size()];
                    const std::string& path = paths[static_cast<std::size_t>(round / bodies.size()) % paths.size()];
                    status = AnswerStatus(OpenAndSend(s.server.Port(), from.c_str(), Post(path, body)));
                    break;
                }
            }
        } catch (const std::exception&) {
            status = 0;  // refused at connect: the connection caps at work
        }
        ++counts.sent;
        ++counts.byKind[static_cast<std::size_t>(kind)];
        if (status >= 500) ++counts.answered5xx;
        else if (status >= 400) ++counts.answered4xx;
        else if (status >= 200) ++counts.answered2xx;
        else ++counts.unanswered;
    }
    cpuSeconds = ThreadCpuSeconds() - cpuAtStart;
}

// Clients that send a request a byte at a time and never finish it, 40 at once, renewed as
// the server closes them.
void Tricklers(const std::atomic<bool>& stop, HostileCounts& counts, double& cpuSeconds) {
    const double cpuAtStart = ThreadCpuSeconds();
    const std::string request = "POST /auth/login HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n";
    std::vector<int> open;
    std::vector<std::size_t> at;
    while (!stop) {
        while (open.size() < 40) {
            try {
                open.push_back(OpenAndSend(Shared().server.Port(), "127.0.0.9", request.substr(0, 1)));
                at.push_back(1);
                ++counts.sent;
                ++counts.byKind[kHostileKinds];
            } catch (const std::exception&) {
                break;
            }
        }
        for (std::size_t i = 0; i < open.size();) {
            const char byte = at[i] < request.size() ? request[at[i]] : 'x';
            if (send(open[i], &byte, 1, MSG_NOSIGNAL) == 1) {
                ++at[i++];
                continue;
            }
            close(open[i]);  // the server gave up on it (408): as it should
            open.erase(open.begin() + static_cast<long>(i));
            at.erase(at.begin() + static_cast<long>(i));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (int fd : open) close(fd);
    cpuSeconds = ThreadCpuSeconds() - cpuAtStart;
}

// Burns `share` of one processor, in 10 ms periods, until `stop`.
void BurnProcessor(double share, const std::atomic<bool>& stop) {
    const auto period = std::chrono::milliseconds(10);
    const double burn = share * 0.010;
    volatile unsigned long sink = 0;
    while (!stop) {
        const auto start = std::chrono::steady_clock::now();
        for (const double from = ThreadCpuSeconds(); ThreadCpuSeconds() - from < burn;) sink = sink + 1;
        std::this_thread::sleep_until(start + period);
    }
}

// GET /user under wrk for `seconds` while the hostile clients run; `cpuSeconds` receives the
// processor time each hostile thread used.
WrkResult AmongHostileClients(int seconds, int clientsPerKind, HostileCounts& counts,
                              std::vector<double>& cpuSeconds) {
    const auto& s = Shared();
    std::atomic<bool> stop{false};
    std::vector<std::thread> hostiles;
    cpuSeconds.assign(static_cast<std::size_t>(kHostileKinds * clientsPerKind + 1), 0);
    for (int kind = 0; kind < kHostileKinds; ++kind)
        for (int client = 0; client < clientsPerKind; ++client)
            hostiles.emplace_back(Hostile, kind, std::cref(stop), std::ref(counts),
                                  std::ref(cpuSeconds[hostiles.size()]));
    hostiles.emplace_back(Tricklers, std::cref(stop), std::ref(counts), std::ref(cpuSeconds.back()));
    const WrkResult result = RunWrk(s.server.BaseUrl() + "/user", s.headers, seconds);
    stop = true;
    for (auto& t : hostiles) t.join();
    return result;
}

// The same wrk run beside threads that take the hostile threads' processor time, each its own
// one's, and do nothing else.
WrkResult BesideBurners(int seconds, const std::vector<double>& cpuSeconds) {
    const auto& s = Shared();
    std::atomic<bool> stop{false};
    std::vector<std::thread> burners;
    for (double used : cpuSeconds)
        burners.emplace_back(BurnProcessor, std::min(1.0, used / seconds), std::cref(stop));
    const WrkResult result = RunWrk(s.server.BaseUrl() + "/user", s.headers, seconds);
    stop = true;
    for (auto& t : burners) t.join();
    return result;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The machine's load drifts while other work comes and goes, so the three conditions take
// turns in rounds, and each ratio is taken within a round, between neighbouring runs.
void BM_Soak_GetUserAmongHostileClients(benchmark::State& state) {
    const auto& s = Shared();
    constexpr int kRounds = 3;
    const int seconds = Setting("TW_SOAK_SECONDS", 60);
    const int turn = std::max(5, seconds / kRounds);
    const int clientsPerKind = Setting("TW_SOAK_HOSTILE_CLIENTS", 1);
    for (auto _ : state) {
        const double load = LoadAverage();
        HostileCounts counts;
        std::vector<double> cpuSeconds;
        std::vector<double> quietP99, hostileP99, burnerP99, quietRate, hostileRate, burnerRate;
        std::vector<double> hostileRatio, burnerRatio, residentAfter;
        double hostileCpu = 0, failures = 0;
        const double before = ResidentBytes();
        for (int round = 0; round < kRounds; ++round) {
            const WrkResult quiet = RunWrk(s.server.BaseUrl() + "/user", s.headers, turn);
            const WrkResult loaded = AmongHostileClients(turn, clientsPerKind, counts, cpuSeconds);
            residentAfter.push_back(ResidentBytes());
            const WrkResult shared = BesideBurners(turn, cpuSeconds);
            for (double used : cpuSeconds) hostileCpu += used;
            quietP99.push_back(quiet.latencyMs.at("99%"));
            hostileP99.push_back(loaded.latencyMs.at("99%"));
            burnerP99.push_back(shared.latencyMs.at("99%"));
            quietRate.push_back(quiet.requestsPerSecond);
            hostileRate.push_back(loaded.requestsPerSecond);
            burnerRate.push_back(shared.requestsPerSecond);
            hostileRatio.push_back(hostileP99.back() / quietP99.back());
            burnerRatio.push_back(burnerP99.back() / quietP99.back());
            failures += quiet.failures + loaded.failures + shared.failures;
        }
        const bool stillAnswers = Fetch(s.server.BaseUrl() + "/user", "", s.key).find("\"name\"") != std::string::npos;

        state.SetIterationTime(turn * kRounds);
        state.counters["load_1min"] = load;
        state.counters["failed"] = failures;
        state.counters["baseline_req_per_s"] = Median(quietRate);
        state.counters["baseline_p99_ms"] = Median(quietP99);
        state.counters["req_per_s"] = Median(hostileRate);
        state.counters["p99_ms"] = Median(hostileP99);
        state.counters["x_baseline_p99"] = Median(hostileRatio);
        state.counters["x_baseline_p99_worst"] = *std::max_element(hostileRatio.begin(), hostileRatio.end());
        state.counters["cpu_load_req_per_s"] = Median(burnerRate);
        state.counters["cpu_load_p99_ms"] = Median(burnerP99);
        state.counters["x_baseline_p99_cpu_load"] = Median(burnerRatio);
        state.counters["hostile_sent"] = static_cast<double>(counts.sent);
        state.counters["hostile_clients_per_kind"] = clientsPerKind;
        for (int kind = 0; kind < kHostileThreads; ++kind)
            state.counters[std::string("hostile_") + kKindNames[kind]] =
                static_cast<double>(counts.byKind[static_cast<std::size_t>(kind)]);
        state.counters["hostile_2xx"] = static_cast<double>(counts.answered2xx);
        state.counters["hostile_4xx"] = static_cast<double>(counts.answered4xx);
        state.counters["hostile_5xx"] = static_cast<double>(counts.answered5xx);
        state.counters["hostile_unanswered"] = static_cast<double>(counts.unanswered);
        state.counters["hostile_cpu_cores"] = hostileCpu / (turn * kRounds);
        state.counters["rss_before_MB"] = before / (1 << 20);
        state.counters["rss_after_first_round_MB"] = residentAfter.front() / (1 << 20);
        state.counters["rss_after_MB"] = residentAfter.back() / (1 << 20);
        state.counters["answers_after"] = stillAnswers;
    }
}

}  // namespace

BENCHMARK(BM_Soak_100kMixedRequestsBesideTheClient)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Soak_GetUserAmongHostileClients)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) { return server_bench::RunQuietly(argc, argv); }
