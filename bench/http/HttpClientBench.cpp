// 100 concurrent GET /user exchanges: through HttpClient, and with the curl command-line tool
// run 100-wide by xargs -P as the baseline, against the stand-in server. The same pair runs
// against a bare loopback server that answers at once, to show the client's own cost apart
// from the server's. Prints the ratio for each server.
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/http.h"
#include "server/StandInServer.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace {

constexpr int kRequests = 100;

struct Target {
    std::string name;
    std::string userUrl;
    std::vector<platform::HttpHeader> headers;
};

// Signs the demo account in and returns its key, or "" when that failed.
std::string SignIn(const std::string& base, const tidewander::server::ServerConfig& config) {
    platform::HttpClient client;
    platform::HttpRequest login;
    login.method = platform::HttpMethod::Post;
    login.url = base + "/auth/login";
    login.headers = {{"X-Vantorel-Agent", "marivelle"}, {"X-Vantorel-Version", "1.0.0"}};
    login.body =
        engine::Json{{"username", config.demoEmail}, {"password", config.demoPassword}}.dump();
    std::string token;
    client.Send(login, [&](platform::HttpResponsePtr response) {
        if (response && response->success)
            token = engine::Json::parse(response->body).value("token", "");
    });
    client.WaitUntilIdle(std::chrono::seconds(30));
    engine::MainThread::Drain();
    return token;
}

// Sends the batch and waits for every answer; returns how many succeeded.
int SendBatch(platform::HttpClient& client, const platform::HttpRequest& request) {
    int succeeded = 0;
    for (int i = 0; i < kRequests; ++i)
        client.Send(request, [&](platform::HttpResponsePtr response) {
            succeeded += response && response->success;
        });
    client.WaitUntilIdle(std::chrono::seconds(60));
    engine::MainThread::Drain();
    return succeeded;
}

// One client for the whole run, as the app keeps it: the untimed first batch opens its
// connections, the timed ones reuse them.
void ThroughHttpClient(benchmark::State& state, const Target& target) {
    platform::HttpClient client;
    platform::HttpRequest request;
    request.url = target.userUrl;
    request.headers = target.headers;
    SendBatch(client, request);
    for (auto _ : state)
        if (SendBatch(client, request) != kRequests)
            state.SkipWithError("not every request succeeded");
}

void ThroughCurlCommandLine(benchmark::State& state, const Target& target,
                            const std::filesystem::path& folder) {
    const auto urls = folder / (target.name + "_urls.txt");
    {
        std::ofstream out(urls);
        for (int i = 0; i < kRequests; ++i) out << target.userUrl << "\n";
    }
    std::string command = fmt::format("xargs -P {} -n 1 curl -s -f -o /dev/null", kRequests);
    for (const auto& header : target.headers)
        command += fmt::format(" -H '{}: {}'", header.name, header.value);
    command += " < " + urls.string();
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("a curl run failed");
}

// Prints the table as usual and keeps each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                milliseconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void PrintRatio(const std::string& target) const {
        auto client = milliseconds_.find("HttpClient/" + target + "/real_time");
        auto curl = milliseconds_.find("CurlCommandLine/" + target + "/real_time");
        if (client == milliseconds_.end() || curl == milliseconds_.end() || client->second <= 0)
            return;
        fmt::print(
            "{}: curl command line / HttpClient, {} concurrent GET /user: {:.2f} ms / {:.2f} ms = "
            "{:.2f}x\n",
            target, kRequests, curl->second, client->second, curl->second / client->second);
    }

private:
    std::map<std::string, double> milliseconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    engine::LogCapture quiet(/*echo=*/false);  // the stand-in server logs every exchange

    const auto folder =
        std::filesystem::temp_directory_path() / fmt::format("tw_bench_http_{}", getpid());
    tidewander::server::ServerConfig config;
    config.port = 0;
    config.dataFolder = (folder / "server").string();
    tidewander::server::StandInServer standIn;
    standIn.Start(config);
    standIn.Seed();
    const std::string token = SignIn(standIn.BaseUrl(), config);
    if (token.empty()) {
        fmt::print(stderr, "could not sign the demo account in\n");
        return 1;
    }
    const std::vector<platform::HttpHeader> headers = {{"X-Vantorel-Agent", "marivelle"},
                                                       {"X-Vantorel-Version", "1.0.0"},
                                                       {"X-Vantorel-Key", token}};

    httplib::Server bare;
    bare.set_tcp_nodelay(true);
    bare.set_keep_alive_max_count(1000000);
    bare.Get("/user", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"name":"Demo Diver","email":"demo@tidewander.invalid"})",
                        "application/json");
    });
    const int barePort = bare.bind_to_any_port("127.0.0.1");
    std::thread bareThread([&] { bare.listen_after_bind(); });

    const std::vector<Target> targets = {
        {"StandInServer", standIn.BaseUrl() + "/user", headers},
        {"BareServer", fmt::format("http://127.0.0.1:{}/user", barePort), headers},
    };
    for (const auto& target : targets) {
        benchmark::RegisterBenchmark(("HttpClient/" + target.name).c_str(), ThroughHttpClient,
                                     target)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("CurlCommandLine/" + target.name).c_str(),
                                     ThroughCurlCommandLine, target, folder)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& target : targets) reporter.PrintRatio(target.name);

    while (!bare.is_running()) std::this_thread::yield();
    bare.stop();
    bareThread.join();
    standIn.Stop();
    std::filesystem::remove_all(folder);
    benchmark::Shutdown();
    return 0;
}
