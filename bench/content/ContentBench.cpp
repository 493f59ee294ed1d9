// Folder encode and decode against `cp -r` of the same folder (read and write every byte once),
// from the page cache, with the durability syncs on and off. Prints each case's time as a ratio
// of the copy's time in the same run.
#include "bench/support/RunTimes.h"
#include "VantorelContentLib/ContentFile.h"
#include "VantorelContentLib/Encoder.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using VantorelContentLib::ContentFile;
using VantorelContentLib::Encoder;

constexpr std::uint64_t MiB = 1 << 20;

// The totals are kept for later: bytes gives the throughput and files is the number of results
// each encode or decode must return.
struct Folder {
    std::string name;
    fs::path path;
    std::uint64_t bytes = 0;
    std::size_t files = 0;
};

Folder MakeFolder(const fs::path& root, const std::string& name, std::size_t files,
                  const std::function<std::uint64_t(std::size_t)>& sizeOf) {
    Folder folder{name, root / name};
    fs::create_directories(folder.path);
    std::vector<char> block(MiB);
    // Without the second term each 4096-byte stretch would repeat, since 131 * 4096 is a multiple
    // of 256. Adding i / 4096 shifts each stretch by one: byte 0 is 0, byte 4096 is 1, and the 256
    // stretches of the block all differ.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 131 + i / 4096) & 0xff);
    for (std::size_t i = 0; i < files; ++i) {
        std::uint64_t size = sizeOf(i);
        // Files are dealt out over four subfolders, so the recursive walk is measured too: file 5
        // becomes sub1/clip005.mp4.
        fs::path file = folder.path / fmt::format("sub{}", i % 4) / fmt::format("clip{:03}.mp4", i);
        fs::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        // The last write is cut to what is left: a size of 2 MiB + 1001 takes two full blocks and
        // then 1001 bytes.
        for (std::uint64_t written = 0; written < size; written += MiB)
            out.write(block.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(MiB, size - written)));
        folder.bytes += size;
    }
    folder.files = files;
    return folder;
}

// Dirty pages left by one case are written back between cases, not during the next one.
void Settle() { ::sync(); }

void CopyFolder(benchmark::State& state, const Folder& folder) {
    fs::path copy = folder.path.string() + "-copy";
    std::string command = fmt::format("cp -r '{}' '{}'", folder.path.string(), copy.string());
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("cp failed");
        state.PauseTiming();
        // The copy must be gone before the next iteration, because cp -r into an existing folder
        // would nest the source inside it.
        fs::remove_all(copy);
        Settle();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * folder.bytes));
}

// Each iteration is a full round trip with one half timed, so the folder is plain again for the
// next iteration and the next case. The flag picks the half: decode times the way back, otherwise
// the way in.
void EncodeOrDecode(benchmark::State& state, const Folder& folder, bool decode, unsigned threads, bool syncs) {
    Encoder encoder(false);
    encoder.setThreadCount(threads);
    ContentFile::SetSyncEnabled(syncs);
    const std::string path = folder.path.string();
    // The folder is plain between cases; a decode case encodes it first, untimed.
    auto check = [&](const std::vector<VantorelContentLib::AssetData>& results) {
        // Checks the count as well as the entries, since a file left out of the results would make
        // the run look faster than it was.
        if (results.size() != folder.files) state.SkipWithError("wrong number of entries");
        for (const auto& r : results)
            if (r.error || r.ignored) state.SkipWithError("an entry was not processed");
    };
    for (auto _ : state) {
        state.PauseTiming();
        if (decode) check(encoder.encodeAssets(path));
        Settle();
        state.ResumeTiming();
        check(decode ? encoder.decodeAssets(path) : encoder.encodeAssets(path));
        state.PauseTiming();
        if (!decode) check(encoder.decodeAssets(path));
        Settle();
        state.ResumeTiming();
    }
    // The sync switch is static and outlives this case's encoder, so it is turned back on here.
    ContentFile::SetSyncEnabled(true);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * folder.bytes));
    state.counters["ms_per_file"] = benchmark::Counter(
        static_cast<double>(folder.files) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The process id keeps simultaneous runs in separate folders; whatever an earlier process with
    // the same id left behind is removed first.
    fs::path root = fs::temp_directory_path() / fmt::format("tw-content-bench-{}", ::getpid());
    fs::remove_all(root);

    // 400 files of 1 to 19 MiB (whole mode), 20 of 50 MiB and 20 of 21 MiB (partial mode). Like
    // real media, the lengths are not whole numbers of file-system blocks.
    std::vector<Folder> folders = {
        MakeFolder(root, "whole", 400, [](std::size_t i) { return (1 + i % 19) * MiB + 1000 + i; }),
        MakeFolder(root, "partial50", 20, [](std::size_t i) { return 50 * MiB + 1000 + i; }),
        MakeFolder(root, "partial21", 20, [](std::size_t i) { return 21 * MiB + 1000 + i; }),
    };
    Settle();

    // At least two, because hardware_concurrency may return 0, and a value of 1 would register the
    // single-thread cases twice under the same names.
    const unsigned many = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::pair<std::string, std::string>> ratios;  // case, its baseline
    for (const Folder& folder : folders) {
        std::string baseline = folder.name + "/cp -r";
        // The lambda holds a reference into the vector, and benchmarks run after this loop, so the
        // vector must not grow or go away before then. Real time is used because cp works in a
        // child process, whose CPU time isn't this one's.
        benchmark::RegisterBenchmark(baseline.c_str(), [&folder](benchmark::State& s) { CopyFolder(s, folder); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        for (bool decode : {false, true})
            for (unsigned threads : {1u, many})
                for (bool syncs : {false, true}) {
                    // The 21 MiB folder gets just two cases, encode and decode with one thread and
                    // no syncs; the other two folders get all eight combinations.
                    if (folder.name == "partial21" && (threads != 1 || syncs)) continue;
                    std::string name = fmt::format("{}/{}/threads:{}/syncs:{}", folder.name, decode ? "decode" : "encode",
                                                   threads, syncs ? "on" : "off");
                    // The loop variables are captured by value, as they are gone by the time the
                    // case runs.
                    benchmark::RegisterBenchmark(name.c_str(),
                                                 [&folder, decode, threads, syncs](benchmark::State& s) {
                                                     EncodeOrDecode(s, folder, decode, threads, syncs);
                                                 })
                        ->Unit(benchmark::kMillisecond)
                        ->UseRealTime()
                        ->Iterations(syncs ? 1 : 3);
                    ratios.emplace_back(name, baseline);
                }
    }

    bench_support::RunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    fmt::print("\n{:<42} {:>10} {:>10} {:>8}\n", "case", "ms", "cp -r ms", "ratio");
    for (const auto& [name, baseline] : ratios) {
        const double ms = reporter.MinReal(name), baselineMs = reporter.MinReal(baseline);
        // Leaves out a pair that lacks a positive time on either side, which also prevents a
        // division by zero. Otherwise 1500 ms against a copy of 1000 ms prints as 1.50x.
        if (ms <= 0 || baselineMs <= 0) continue;
        fmt::print("{:<42} {:>10.1f} {:>10.1f} {:>7.2f}x\n", name, ms, baselineMs, ms / baselineMs);
    }
    fs::remove_all(root);
    return 0;
}
