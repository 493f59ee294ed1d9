// 100 concurrent GET /user exchanges with the stand-in server: through HttpClient, and with the
// curl command-line tool run 100-wide by xargs -P as the baseline. Prints the ratio.
#include "bench/support/RunTimes.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/http.h"
#include "server/StandInServer.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Sets both the batch size and the width of xargs -P, so the two sides send the same number of
// requests with the same concurrency limit.
constexpr int kRequests = 100;

struct Target {
    // Becomes part of the benchmark names and of the URL list's file name; PrintRatio looks the
    // results up by the same name.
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
    // The callback writes to the local token by reference, so the wait and the Drain below must
    // both come before the return. A null or unsuccessful response leaves token empty, as does a
    // reply without a "token" field.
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
            // Adds 1 for a successful answer and 0 for a null or failed one, since && binds
            // tighter than +=.
            succeeded += response && response->success;
        });
    // The callbacks hold a reference to succeeded, so the client must go idle and the main
    // thread's queue be drained before the count is read.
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

// Each iteration times the shell, xargs and 100 curl processes, including their start-up; no
// connection can be reused between requests because each process fetches a single URL.
void ThroughCurlCommandLine(benchmark::State& state, const Target& target,
                            const std::filesystem::path& folder) {
    const auto urls = folder / (target.name + "_urls.txt");
    {
        // The inner scope closes the stream, so the whole list is on disk before xargs reads it.
        std::ofstream out(urls);
        for (int i = 0; i < kRequests; ++i) out << target.userUrl << "\n";
    }
    // With -n 1 each curl gets one URL, appended after the headers. -f turns an HTTP error status
    // into a failing exit code, which xargs passes on as its own non-zero status, so the loop
    // below notices it.
    std::string command = fmt::format("xargs -P {} -n 1 curl -s -f -o /dev/null", kRequests);
    // The single quotes keep each header, with the space after its colon, as one shell argument.
    for (const auto& header : target.headers)
        command += fmt::format(" -H '{}: {}'", header.name, header.value);
    command += " < " + urls.string();
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("a curl run failed");
}

void PrintRatio(const bench_support::RunTimesReporter& times, const std::string& target) {
    // Medians: a loaded machine makes single runs noisy.
    const double client = times.MedianReal("HttpClient/" + target);
    const double curl = times.MedianReal("CurlCommandLine/" + target);
    // Without a positive time on both sides there is no ratio to print, and the division below
    // stays defined.
    if (client <= 0 || curl <= 0) return;
    // The client is the divisor: 40 ms for curl against 10 ms for the client prints 4.00x, so
    // above 1 means the client is faster.
    fmt::print(
        "{}: curl command line / HttpClient, {} concurrent GET /user (medians): {:.2f} ms / "
        "{:.2f} ms = {:.2f}x\n",
        target, kRequests, curl, client, curl / client);
}

}  // namespace

int main(int argc, char** argv) {
    // Five repetitions unless the command line asks otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    // Goes right after the program name and before the caller's own flags, because the last value
    // given for a flag wins. The string must outlive args, which holds a pointer into it.
    args.insert(args.begin() + 1, repetitions.data());
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    engine::LogCapture quiet(/*echo=*/false);  // the stand-in server logs every exchange

    // The process id keeps runs going on at the same time out of each other's folders.
    const auto folder =
        std::filesystem::temp_directory_path() / fmt::format("tw_bench_http_{}", getpid());
    tidewander::server::ServerConfig config;
    // Port 0 leaves the choice of a free port to the system, so the address is read from BaseUrl
    // once the server has started.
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

    const Target target{"StandInServer", standIn.BaseUrl() + "/user", headers};
    // Wall time is used because the work happens on other threads here and in child processes for
    // curl, which this thread's CPU time would miss.
    benchmark::RegisterBenchmark(("HttpClient/" + target.name).c_str(), ThroughHttpClient, target)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("CurlCommandLine/" + target.name).c_str(), ThroughCurlCommandLine,
                                 target, folder)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);

    bench_support::RunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio(reporter, target.name);

    // The server's data lies inside folder, so the server stops before the folder is deleted.
    standIn.Stop();
    std::filesystem::remove_all(folder);
    benchmark::Shutdown();
    return 0;
}
