// The tweening package against the tweny library and a hand-written loop, on 64,000 float
// tweens with an in-out-quad ease.
//
// The form the app uses: every tween it starts reads and writes an engine object's property
// through a getter and a setter that capture a weak handle, is tagged with its owner and
// targets the object. Beside it the fastest form (a plain field, no target). Measured:
// - one frame's update;
// - a start including its first update, into a cold world (never held that many: its memory
//   comes fresh from the system) and a warm one, with the allocations per start (every
//   allocation function counts);
// - the frame cost of ten live tweens after a burst of 256k, beside a fresh world's;
// - a kill by identifier among 64k tweens, as callers do before every start.
// Beside them the floors: a hand loop over plain arrays that the compiler vectorises, and the
// same loop handing each value to the app's kind of weak-handle setter, through a call each
// or inline (and, for starts, making the getter, setter and target the callers make anyway):
// where an aim lies below the form's own floor, the floor's row says so.
// The end prints every case as a ratio to its baseline, from the fastest and the median of
// the repetitions (5, interleaved, unless the command line says otherwise).
#include "bench/support/AllocationCounter.h"
#include "bench/support/RunTimes.h"
#include "platform/engine/Object.h"
#include "platform/tween.h"

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCount = 64000;
constexpr int kBurst = 256 * 1024;
constexpr int kFew = 10;
constexpr float kDuration = 1000.0f;  // long enough that no tween ends while measured
constexpr float kFrame = 1.0f / 60.0f;

// --- the app's form ------------------------------------------------------------------

// An engine object with one float property.
class Prop : public engine::Object {
public:
    float value = 0.0f;
};

struct Props {
    std::vector<std::unique_ptr<Prop>> objects;
    std::vector<std::string> textIds;  // 32 characters each, the longest kept inline
    explicit Props(int n) {
        for (int i = 0; i < n; ++i) {
            objects.push_back(std::make_unique<Prop>());
            char id[40];
            std::snprintf(id, sizeof id, "experienceThumbnailScale%08d", i);
            textIds.emplace_back(id);
        }
    }
    float* Values(int i) { return &objects[static_cast<std::size_t>(i)]->value; }
};

// What the app's tween targets look like: the object, alive while its engine object is.
tween::TweenTarget TargetOf(Prop* p) { return tween::TweenTarget(*p); }

// A getter/setter pair on a weak handle, tagged with the object, targeting it.
tween::Tween StartAppForm(tween::Tweens& tweens, Prop* p) {
    engine::Ref<Prop> ref(p);
    return tweens
        .To<float>([ref] { return ref ? ref->value : 0.0f; },
                   [ref](const float& v) {
                       if (ref) ref->value = v;
                   },
                   1.0f, kDuration)
        .SetEase(tween::Ease::InOutQuad)
        .SetId(p)
        .SetTarget(TargetOf(p));
}

// The largest inline form: 48-byte captures (a handle and a colour-sized value with a
// scale) and a 32-character text id.
struct WideCapture {
    engine::Ref<Prop> ref;
    float offset[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float scale = 1.0f;
};
static_assert(sizeof(WideCapture) == 48);

tween::Tween StartWideForm(tween::Tweens& tweens, Prop* p, const std::string& id) {
    WideCapture c{engine::Ref<Prop>(p)};
    return tweens
        .To<float>([c] { return c.ref ? c.ref->value * c.scale + c.offset[0] : 0.0f; },
                   [c](const float& v) {
                       if (c.ref) c.ref->value = (v - c.offset[0]) / c.scale;
                   },
                   1.0f, kDuration)
        .SetEase(tween::Ease::InOutQuad)
        .SetId(id)
        .SetTarget(TargetOf(p))
        .OnComplete([c] { benchmark::DoNotOptimize(c.scale); });
}

// Before each cold start: the heap hands what it holds back to the system, so that a cold
// start gets its memory fresh from the system whatever the cases before left in the heap.
void ReturnFreeMemory() { malloc_trim(0); }

void StartAllAppForm(tween::Tweens& tweens, Props& props) {
    for (int i = 0; i < kCount; ++i) StartAppForm(tweens, props.objects[static_cast<std::size_t>(i)].get());
}

// Runs `frame` once per iteration and reports the allocations per frame.
template <typename Frame>
void MeasureFrames(benchmark::State& state, Frame&& frame) {
    const long before = bench_support::AllocationCount();
    for (auto _ : state) frame();
    state.counters["allocs/frame"] =
        static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(state.iterations());
}

void BM_Update_TweensAppForm(benchmark::State& state) {
    Props props(kCount);
    tween::Tweens tweens;
    StartAllAppForm(tweens, props);
    tweens.Update(kFrame, kFrame);
    MeasureFrames(state, [&] {
        tweens.Update(kFrame, kFrame);
        benchmark::ClobberMemory();
    });
}

// The fastest form: a plain field written directly, no target.
void BM_Update_TweensField(benchmark::State& state) {
    Props props(kCount);
    tween::Tweens tweens;
    for (int i = 0; i < kCount; ++i) tweens.To(*props.Values(i), 1.0f, kDuration).SetEase(tween::Ease::InOutQuad);
    tweens.Update(kFrame, kFrame);
    MeasureFrames(state, [&] {
        tweens.Update(kFrame, kFrame);
        benchmark::ClobberMemory();
    });
}

// Starts 64k tweens and runs their first update, the first read of their start value.
template <typename StartAll>
void MeasureStarts(benchmark::State& state, bool warm, StartAll&& startAll) {
    Props props(kCount);
    std::unique_ptr<tween::Tweens> tweens = std::make_unique<tween::Tweens>();
    if (warm) {
        startAll(*tweens, props);
        tweens->KillAll();
        tweens->Update(0.0f, 0.0f);
    } else {
        ReturnFreeMemory();
    }
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench_support::AllocationCount();
        startAll(*tweens, props);
        tweens->Update(kFrame, kFrame);
        allocations += bench_support::AllocationCount() - before;
        state.PauseTiming();
        if (warm) {
            tweens->KillAll();
            tweens->Update(0.0f, 0.0f);
        } else {
            tweens = std::make_unique<tween::Tweens>();
            ReturnFreeMemory();
        }
        state.ResumeTiming();
    }
    state.counters["allocs/start"] = static_cast<double>(allocations) /
                                     static_cast<double>(state.iterations()) / static_cast<double>(kCount);
}

void BM_Start_TweensAppFormCold(benchmark::State& state) { MeasureStarts(state, false, StartAllAppForm); }
void BM_Start_TweensAppFormWarm(benchmark::State& state) { MeasureStarts(state, true, StartAllAppForm); }
void BM_Start_TweensWideFormWarm(benchmark::State& state) {
    MeasureStarts(state, true, [](tween::Tweens& tweens, Props& props) {
        for (int i = 0; i < kCount; ++i)
            StartWideForm(tweens, props.objects[static_cast<std::size_t>(i)].get(),
                          props.textIds[static_cast<std::size_t>(i)]);
    });
}
void BM_Start_TweensFieldWarm(benchmark::State& state) {
    MeasureStarts(state, true, [](tween::Tweens& tweens, Props& props) {
        for (int i = 0; i < kCount; ++i) tweens.To(*props.Values(i), 1.0f, kDuration).SetEase(tween::Ease::InOutQuad);
    });
}

// Ten live tweens in a world that once held 256k, and in a fresh one.
void MeasureFew(benchmark::State& state, bool afterBurst) {
    Props props(afterBurst ? kBurst : kFew);
    tween::Tweens tweens;
    if (afterBurst) {
        std::vector<tween::Tween> burst;
        for (int i = 0; i < kBurst; ++i) burst.push_back(StartAppForm(tweens, props.objects[static_cast<std::size_t>(i)].get()));
        tweens.Update(kFrame, kFrame);
        for (int i = kFew; i < kBurst; ++i) burst[static_cast<std::size_t>(i)].Kill();
    } else {
        for (int i = 0; i < kFew; ++i) StartAppForm(tweens, props.objects[static_cast<std::size_t>(i)].get());
    }
    tweens.Update(kFrame, kFrame);
    MeasureFrames(state, [&] {
        tweens.Update(kFrame, kFrame);
        benchmark::ClobberMemory();
    });
}

void BM_Few_TweensFresh(benchmark::State& state) { MeasureFew(state, false); }
void BM_Few_TweensAfterBurst(benchmark::State& state) { MeasureFew(state, true); }

// Kills by identifier among 64k tweens, 1000 per iteration, then (untimed) starts them again.
constexpr int kKillsPerIteration = 1000;

void BM_Kill_TweensById(benchmark::State& state) {
    Props props(kCount);
    tween::Tweens tweens;
    StartAllAppForm(tweens, props);
    tweens.Update(kFrame, kFrame);
    int next = 0;
    for (auto _ : state) {
        const int first = next;
        for (int k = 0; k < kKillsPerIteration; ++k) {
            benchmark::DoNotOptimize(tweens.Kill(props.objects[static_cast<std::size_t>(next)].get()));
            next = (next + 1) % kCount;
        }
        state.PauseTiming();
        for (int k = 0, i = first; k < kKillsPerIteration; ++k, i = (i + 1) % kCount)
            StartAppForm(tweens, props.objects[static_cast<std::size_t>(i)].get());
        tweens.Update(0.0f, 0.0f);
        state.ResumeTiming();
    }
}

// --- tweeny (durations in milliseconds) ----------------------------------------------

using TweenyFloat = tweeny::tween<float>;
const auto kFrameMs = static_cast<int32_t>(kFrame * 1000.0f);

TweenyFloat MakeTweeny() {
    return tweeny::from(0.0f).to(1.0f).during(static_cast<int>(kDuration * 1000.0f)).via(tweeny::easing::quadraticInOut);
}

void MeasureTweenyStarts(benchmark::State& state, bool warm) {
    std::vector<TweenyFloat> tweens;
    std::vector<float> values(kCount, 0.0f);
    if (warm) {
        tweens.reserve(kCount);
    } else {
        ReturnFreeMemory();
    }
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) tweens.push_back(MakeTweeny());
        for (int i = 0; i < kCount; ++i) values[static_cast<std::size_t>(i)] = tweens[static_cast<std::size_t>(i)].step(kFrameMs);
        benchmark::DoNotOptimize(values.data());
        state.PauseTiming();
        if (warm) {
            tweens.clear();
        } else {
            tweens = std::vector<TweenyFloat>();
            ReturnFreeMemory();
        }
        state.ResumeTiming();
    }
}

void BM_Start_TweenyCold(benchmark::State& state) { MeasureTweenyStarts(state, false); }
void BM_Start_TweenyWarm(benchmark::State& state) { MeasureTweenyStarts(state, true); }

void BM_Update_Tweeny(benchmark::State& state) {
    std::vector<TweenyFloat> tweens;
    tweens.reserve(kCount);
    for (int i = 0; i < kCount; ++i) tweens.push_back(MakeTweeny());
    std::vector<float> values(kCount, 0.0f);
    MeasureFrames(state, [&] {
        for (int i = 0; i < kCount; ++i) values[static_cast<std::size_t>(i)] = tweens[static_cast<std::size_t>(i)].step(kFrameMs);
        benchmark::DoNotOptimize(values.data());
    });
}

// --- hand-written loop (the floor) ---------------------------------------------------

// Plain arrays and a branch-free body, so that the compiler vectorises the loop.
struct FloatArrays {
    std::vector<float> elapsed, rate, start, change, value;
    FloatArrays()
        : elapsed(kCount), rate(kCount), start(kCount), change(kCount), value(kCount) {}
    void Start() {
        for (std::size_t i = 0; i < elapsed.size(); ++i) {
            elapsed[i] = 0.0f;
            rate[i] = 1.0f / kDuration;
            start[i] = value[i];
            change[i] = 1.0f - value[i];
        }
    }
    void Update(float delta) {
        float* __restrict e = elapsed.data();
        const float* __restrict r = rate.data();
        const float* __restrict s = start.data();
        const float* __restrict c = change.data();
        float* __restrict v = value.data();
        for (std::size_t i = 0; i < elapsed.size(); ++i) {
            e[i] += delta;
            const float t = std::min(e[i] * r[i], 1.0f);
            const float u = 1.0f - t;
            const float eased = t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
            v[i] = s[i] + c[i] * eased;
        }
    }
};

// The floor of the app's form: the same vectorised loop, then each value handed to the same
// kind of setter (a weak handle's check and a write into the object) through one call each.
void BM_Update_HandLoopSetters(benchmark::State& state) {
    Props props(kCount);
    FloatArrays a;
    a.Start();
    std::vector<tween::Setter<float>> setters;
    for (auto& object : props.objects) {
        engine::Ref<Prop> ref(object.get());
        setters.emplace_back([ref](const float& v) {
            if (ref) ref->value = v;
        });
    }
    for (auto _ : state) {
        a.Update(kFrame);
        for (std::size_t i = 0; i < setters.size(); ++i) setters[i](a.value[i]);
        benchmark::ClobberMemory();
    }
}

// The same with each setter called inline, as a pool of one setter type calls it: the floor
// of the app's form once the call itself costs nothing.
struct RefSetter {
    engine::Ref<Prop> ref;
    void operator()(const float& v) const {
        if (ref) ref->value = v;
    }
};

void BM_Update_HandLoopInlineSetters(benchmark::State& state) {
    Props props(kCount);
    FloatArrays a;
    a.Start();
    std::vector<RefSetter> setters;
    for (auto& object : props.objects) setters.push_back(RefSetter{engine::Ref<Prop>(object.get())});
    for (auto _ : state) {
        a.Update(kFrame);
        for (std::size_t i = 0; i < setters.size(); ++i) setters[i](a.value[i]);
        benchmark::ClobberMemory();
    }
}

// The floor of the app form's start: what its callers make anyway (the getter, setter and
// target on a weak handle, kept in arrays) and the first update through them: the start value
// read, then the loop above handing each value to its setter. Warm, the arrays hold their
// capacity; cold, they are made anew each time, as a fresh world's are.
void MeasureHandLoopStarts(benchmark::State& state, bool warm) {
    Props props(kCount);
    FloatArrays a;
    std::vector<tween::Getter<float>> getters;
    std::vector<tween::Setter<float>> setters;
    std::vector<tween::TweenTarget> targets;
    auto reserve = [&] {
        getters.reserve(kCount);
        setters.reserve(kCount);
        targets.reserve(kCount);
    };
    if (warm) {
        reserve();
    } else {
        ReturnFreeMemory();
    }
    for (auto _ : state) {
        if (!warm) reserve();
        for (auto& object : props.objects) {
            engine::Ref<Prop> ref(object.get());
            getters.emplace_back([ref] { return ref ? ref->value : 0.0f; });
            setters.emplace_back([ref](const float& v) {
                if (ref) ref->value = v;
            });
            targets.push_back(TargetOf(object.get()));
        }
        for (std::size_t i = 0; i < getters.size(); ++i) a.value[i] = getters[i]();
        a.Start();
        a.Update(kFrame);
        for (std::size_t i = 0; i < setters.size(); ++i)
            if (targets[i].IsAlive()) setters[i](a.value[i]);
        benchmark::ClobberMemory();
        state.PauseTiming();
        if (warm) {
            getters.clear();
            setters.clear();
            targets.clear();
        } else {
            getters = std::vector<tween::Getter<float>>();
            setters = std::vector<tween::Setter<float>>();
            targets = std::vector<tween::TweenTarget>();
            ReturnFreeMemory();
        }
        state.ResumeTiming();
    }
}

void BM_Start_HandLoopSetters(benchmark::State& state) { MeasureHandLoopStarts(state, true); }
void BM_Start_HandLoopSettersCold(benchmark::State& state) { MeasureHandLoopStarts(state, false); }

void BM_Start_HandLoop(benchmark::State& state) {
    FloatArrays a;
    for (auto _ : state) {
        a.Start();
        a.Update(kFrame);
        benchmark::DoNotOptimize(a.value.data());
    }
}

void BM_Update_HandLoop(benchmark::State& state) {
    FloatArrays a;
    a.Start();
    for (auto _ : state) {
        a.Update(kFrame);
        benchmark::DoNotOptimize(a.value.data());
    }
}

BENCHMARK(BM_Update_TweensAppForm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update_TweensField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update_Tweeny)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update_HandLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update_HandLoopSetters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update_HandLoopInlineSetters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Start_TweensAppFormCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Start_TweensAppFormWarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Start_TweensWideFormWarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Start_TweensFieldWarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Start_TweenyCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Start_TweenyWarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Start_HandLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Start_HandLoopSetters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Start_HandLoopSettersCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Few_TweensFresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Few_TweensAfterBurst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Kill_TweensById)->Unit(benchmark::kMicrosecond);

// Console output plus, at the end, each case against its baseline, from the fastest
// repetition (the least disturbed by other work on the machine) and from the median.
class RatioReporter : public bench_support::RunTimesReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-30s %10s %10s %-28s %9s %9s %7s  %s\n", "case", "min (us)", "median", "against",
                    "x (min)", "x (med)", "allocs", "aim");
        struct Comparison {
            const char* name;
            const char* baseline;  // empty: the time itself
            double divisor;        // turns an iteration's time into one operation's
            const char* aim;
        };
        static const Comparison kComparisons[] = {
            {"BM_Update_TweensAppForm", "BM_Update_Tweeny", 1.0, "<= 0.5"},
            {"BM_Update_TweensAppForm", "BM_Update_HandLoop", 1.0, "<= 2.5"},
            {"BM_Update_TweensAppForm", "BM_Update_HandLoopSetters", 1.0, ""},
            {"BM_Update_TweensAppForm", "BM_Update_HandLoopInlineSetters", 1.0, ""},
            {"BM_Update_HandLoopSetters", "BM_Update_HandLoop", 1.0, "floor of the 2.5"},
            {"BM_Update_HandLoopInlineSetters", "BM_Update_HandLoop", 1.0, "floor of the 2.5"},
            {"BM_Update_TweensField", "BM_Update_Tweeny", 1.0, ""},
            {"BM_Update_TweensField", "BM_Update_HandLoop", 1.0, ""},
            {"BM_Start_TweensAppFormCold", "BM_Start_TweenyCold", 1.0, "<= 0.5"},
            {"BM_Start_TweensAppFormWarm", "BM_Start_TweenyWarm", 1.0, "<= 0.5, 0 allocs"},
            {"BM_Start_TweensWideFormWarm", "BM_Start_TweenyWarm", 1.0, "0 allocs"},
            {"BM_Start_TweensFieldWarm", "BM_Start_TweenyWarm", 1.0, ""},
            {"BM_Start_TweensAppFormWarm", "BM_Start_HandLoopSetters", 1.0, ""},
            {"BM_Start_HandLoopSetters", "BM_Start_TweenyWarm", 1.0, "floor of the 0.5"},
            {"BM_Start_TweensAppFormCold", "BM_Start_HandLoopSettersCold", 1.0, ""},
            {"BM_Start_HandLoopSettersCold", "BM_Start_TweenyCold", 1.0, "floor of the 0.5"},
            {"BM_Few_TweensAfterBurst", "BM_Few_TweensFresh", 1.0, "<= 2"},
            {"BM_Kill_TweensById", "", kKillsPerIteration, "<= 1 us per kill"},
        };
        for (const Comparison& c : kComparisons) Row(c.name, c.baseline, c.divisor, c.aim);
    }

private:
    void Row(const std::string& name, const std::string& baseline, double divisor, const char* aim) {
        if (!Find(name)) return;
        const double min = MinReal(name) / divisor, median = MedianReal(name) / divisor;
        const double allocations = std::max(CounterMax(name, "allocs/frame"), CounterMax(name, "allocs/start"));
        if (!Find(baseline)) {
            std::printf("%-30s %10.3f %10.3f %-28s %9s %9s %7.2f  %s\n", name.c_str() + 3, min, median, "-", "-", "-",
                        allocations, aim);
            return;
        }
        std::printf("%-30s %10.3f %10.3f %-28s %9.2f %9.2f %7.2f  %s\n", name.c_str() + 3, min, median,
                    baseline.c_str() + 3, min / MinReal(baseline), median / MedianReal(baseline), allocations, aim);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    // Repetitions interleaved at random, so that a change in the machine's load falls on
    // every case alike.
    char repetitions[] = "--benchmark_repetitions=5";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    auto given = [&](const char* flag) {
        return std::any_of(args.begin(), args.end(), [&](const char* a) { return std::strncmp(a, flag, std::strlen(flag)) == 0; });
    };
    if (!given("--benchmark_repetitions")) args.insert(args.begin() + 1, repetitions);
    if (!given("--benchmark_enable_random_interleaving")) args.insert(args.begin() + 1, interleaving);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
