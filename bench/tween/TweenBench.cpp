// 64,000 float tweens with an in-out-quad ease: the time to start them and one frame's
// update, for our package, the tweeny library and a hand-written loop over float arrays
// (the floor). Prints each case's time as a ratio to tweeny and to the floor, and the heap
// allocations per frame once the pool is warm.
#include "bench/support/AllocationCounter.h"
#include "platform/tween.h"

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kCount = 64000;
constexpr float kDuration = 1000.0f;  // long enough that no tween ends while measured
constexpr float kFrame = 1.0f / 60.0f;

float InOutQuad(float t) { return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t); }

// Runs `frame` once per iteration and reports the heap allocations per frame.
template <typename Frame>
void MeasureFrames(benchmark::State& state, Frame&& frame) {
    const long before = bench_support::AllocationCount();
    for (auto _ : state) frame();
    state.counters["allocs/frame"] =
        static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(state.iterations());
}

// --- our package -----------------------------------------------------------------------

void StartAll(tween::Tweens& tweens, std::vector<float>& values) {
    for (int i = 0; i < kCount; ++i)
        tweens.To(values[i], 1.0f, kDuration).SetEase(tween::Ease::InOutQuad);
}

void BM_Start_Tweens(benchmark::State& state) {
    tween::Tweens tweens;
    std::vector<float> values(kCount, 0.0f);
    StartAll(tweens, values);  // warm the pool
    tweens.KillAll();
    tweens.Update(0.0f, 0.0f);
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench_support::AllocationCount();
        StartAll(tweens, values);
        allocations += bench_support::AllocationCount() - before;
        state.PauseTiming();
        tweens.KillAll();
        tweens.Update(0.0f, 0.0f);
        state.ResumeTiming();
    }
    state.counters["allocs/start"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_Update_Tweens(benchmark::State& state) {
    tween::Tweens tweens;
    std::vector<float> values(kCount, 0.0f);
    StartAll(tweens, values);
    tweens.Update(kFrame, kFrame);
    MeasureFrames(state, [&] {
        tweens.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    });
}

// The same through a getter/setter pair, the form engine properties use.
void BM_Update_TweensGetterSetter(benchmark::State& state) {
    tween::Tweens tweens;
    std::vector<float> values(kCount, 0.0f);
    for (int i = 0; i < kCount; ++i) {
        float* v = &values[i];
        tweens.To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, kDuration)
            .SetEase(tween::Ease::InOutQuad);
    }
    tweens.Update(kFrame, kFrame);
    MeasureFrames(state, [&] {
        tweens.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    });
}

// --- tweeny (durations in milliseconds) ------------------------------------------------

using TweenyFloat = tweeny::tween<float>;

void StartAllTweeny(std::vector<TweenyFloat>& tweens) {
    for (int i = 0; i < kCount; ++i)
        tweens.push_back(tweeny::from(0.0f)
                             .to(1.0f)
                             .during(static_cast<int>(kDuration * 1000.0f))
                             .via(tweeny::easing::quadraticInOut));
}

void BM_Start_Tweeny(benchmark::State& state) {
    std::vector<TweenyFloat> tweens;
    tweens.reserve(kCount);
    for (auto _ : state) {
        StartAllTweeny(tweens);
        state.PauseTiming();
        tweens.clear();
        state.ResumeTiming();
    }
}

void BM_Update_Tweeny(benchmark::State& state) {
    std::vector<TweenyFloat> tweens;
    tweens.reserve(kCount);
    StartAllTweeny(tweens);
    std::vector<float> values(kCount, 0.0f);
    const auto frameMs = static_cast<int32_t>(kFrame * 1000.0f);
    MeasureFrames(state, [&] {
        for (int i = 0; i < kCount; ++i) values[i] = tweens[i].step(frameMs);
        benchmark::DoNotOptimize(values.data());
    });
}

// --- hand-written loop (the floor) -----------------------------------------------------

struct FloatArrays {
    std::vector<float> elapsed, duration, start, change, value;
    void Start() {
        for (int i = 0; i < kCount; ++i) {
            elapsed[i] = 0.0f;
            duration[i] = kDuration;
            start[i] = value[i];
            change[i] = 1.0f - value[i];
        }
    }
};

FloatArrays MakeArrays() {
    const auto n = static_cast<std::size_t>(kCount);
    return {std::vector<float>(n), std::vector<float>(n), std::vector<float>(n),
            std::vector<float>(n), std::vector<float>(n)};
}

void BM_Start_HandLoop(benchmark::State& state) {
    FloatArrays a = MakeArrays();
    for (auto _ : state) {
        a.Start();
        benchmark::DoNotOptimize(a.change.data());
    }
}

void BM_Update_HandLoop(benchmark::State& state) {
    FloatArrays a = MakeArrays();
    a.Start();
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            a.elapsed[i] += kFrame;
            const float t = a.elapsed[i] < a.duration[i] ? a.elapsed[i] / a.duration[i] : 1.0f;
            a.value[i] = a.start[i] + a.change[i] * InOutQuad(t);
        }
        benchmark::DoNotOptimize(a.value.data());
    }
}

BENCHMARK(BM_Start_Tweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Start_Tweeny)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Start_HandLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update_Tweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update_TweensGetterSetter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update_Tweeny)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update_HandLoop)->Unit(benchmark::kMicrosecond);

// Console output plus, at the end, every case as a ratio to tweeny and to the floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The fastest repetition of each case: the least disturbed by other work on the machine.
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            const std::string name = run.run_name.function_name;
            const double time = run.GetAdjustedRealTime();
            if (!times_.contains(name) || time < times_[name]) times_[name] = time;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-32s %12s %10s %10s\n", "case", "time (us)", "x tweeny", "x floor");
        for (const char* phase : {"Start", "Update"}) {
            const std::string prefix = std::string("BM_") + phase + "_";
            const double tweeny = Time(prefix + "Tweeny");
            const double floor = Time(prefix + "HandLoop");
            for (const auto& [name, time] : times_) {
                if (name.rfind(prefix, 0) != 0) continue;
                std::printf("%-32s %12.1f %10.2f %10.2f\n", name.c_str(), time,
                            tweeny > 0 ? time / tweeny : 0.0, floor > 0 ? time / floor : 0.0);
            }
        }
    }

private:
    double Time(const std::string& name) const {
        auto it = times_.find(name);
        return it == times_.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
