// Load on the stand-in server with its default worker count, measured with wrk on loopback
// (64 connections, 10 s each): GET /user with a valid key and the signed-address request,
// against the baseline of a small static media file served by the same server; then GET /user
// again while 40 clients trickle requests that never finish, and after media downloads that
// were closed unread. Each case is one wrk run; the counters carry requests per second,
// latency percentiles (ms), failed requests, the ratio of requests per second to the
// baseline, and for the last cases the workers still busy when wrk starts and ends.
#include "bench/server/ServerBench.h"

#include <unistd.h>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace server_bench;

double g_floorRequestsPerSecond = 0;

void ReportAgainstFloor(benchmark::State& state, const WrkResult& result) {
    state.SetIterationTime(10.0);
    server_bench::Report(state, result);
    if (g_floorRequestsPerSecond > 0)
        state.counters["x_floor"] = result.requestsPerSecond / g_floorRequestsPerSecond;
}

void BM_StaticFile_Baseline(benchmark::State& state) {
    for (auto _ : state) {
        WrkResult result = RunWrk(Shared().floorUrl, "");
        g_floorRequestsPerSecond = result.requestsPerSecond;
        ReportAgainstFloor(state, result);
    }
}

void BM_GetUser(benchmark::State& state) {
    for (auto _ : state)
        ReportAgainstFloor(state, RunWrk(Shared().server.BaseUrl() + "/user", Shared().headers));
}

void BM_GetUser_While40ClientsTrickle(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int> slow;
        for (int i = 0; i < 40; ++i)
            slow.push_back(OpenAndSend(Shared().server.Port(), "127.0.0.2", "GET /user HTTP/1.1\r\nHo"));
        WrkResult result = RunWrk(Shared().server.BaseUrl() + "/user", Shared().headers);
        for (int fd : slow) close(fd);
        ReportAgainstFloor(state, result);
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
        ReportAgainstFloor(state, result);
    }
}

void BM_LargeMediaFile(benchmark::State& state) {
    for (auto _ : state) {
        WrkResult result = RunWrk(Shared().largeUrl, "");
        ReportAgainstFloor(state, result);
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
        ReportAgainstFloor(state,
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

int main(int argc, char** argv) { return server_bench::RunQuietly(argc, argv); }
