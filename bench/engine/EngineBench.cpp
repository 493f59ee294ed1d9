// Frame dispatch against a plain loop of virtual calls, routine resume cost, and ray casts.
#include "platform/engine.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// All cases point the engine at the same folder under the system's temp directory.
EngineConfig BenchConfig() {
    EngineConfig c;
    c.persistentDataPath = (std::filesystem::temp_directory_path() / "tw-bench-engine").string();
    return c;
}

class Spinner : public Component {
public:
    float value = 0;
    // One float addition is the whole body, so the time measured is nearly all the cost of
    // reaching the call.
    void OnFrame() override { value += 1.f; }
};

constexpr int kComponents = 10000;

void BM_FrameDispatch(benchmark::State& state) {
    Engine engine(BenchConfig());
    for (int i = 0; i < kComponents; ++i) SceneObject::Create("o")->AddComponent<Spinner>();
    // One untimed frame comes first, so whatever the engine does once for new components stays out
    // of the loop.
    engine.Frame(0.016f);
    for (auto _ : state) engine.Frame(0.016f);
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_FrameDispatch);

// The floor: OnFrame of the same components called through a plain vector of pointers.
void BM_PlainVirtualLoop(benchmark::State& state) {
    Engine engine(BenchConfig());
    std::vector<Component*> list;
    for (int i = 0; i < kComponents; ++i) list.push_back(SceneObject::Create("o")->AddComponent<Spinner>());
    for (auto _ : state) {
        for (Component* c : list) c->OnFrame();
        // Makes the compiler treat memory as read here, so the writes to value cannot be dropped
        // or merged across iterations.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop);

class Host : public Component {};

Routine EveryFrame() {
    // Never returns, so each resume runs just to the next co_await and the number of live routines
    // stays constant for the whole run.
    for (;;) co_await NextFrame{};
}

void BM_RoutineResume(benchmark::State& state) {
    Engine engine(BenchConfig());
    Host* host = SceneObject::Create("host")->AddComponent<Host>();
    const int routines = static_cast<int>(state.range(0));
    for (int i = 0; i < routines; ++i) host->StartRoutine(EveryFrame());
    engine.Frame(0.016f);
    for (auto _ : state) engine.Frame(0.016f);
    state.SetItemsProcessed(state.iterations() * routines);  // items/s = routine resumes per second
}
BENCHMARK(BM_RoutineResume)->Arg(1000);

void BM_RaycastAll1000Colliders(benchmark::State& state) {
    Engine engine(BenchConfig());
    for (int i = 0; i < 1000; ++i) {
        // A 10 x 10 x 10 grid one unit apart: i = 237 lands at (2, -2, 4).
        SceneObject* o = SceneObject::Create("c");
        o->transform().SetPosition({static_cast<float>(i % 10) - 5.f, static_cast<float>(i / 10 % 10) - 5.f,
                                    static_cast<float>(i / 100) + 2.f});
        if (i % 2) o->AddComponent<BoxCollider>();
        else o->AddComponent<SphereCollider>();
    }
    std::vector<RaycastHit> hits;
    // Runs along +z closest to the column at x = 0, y = 0, which holds i = 55, 155, ... 955; all
    // are odd, so boxes.
    Ray ray({0.2f, 0.1f, -1}, {0, 0, 1});
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics::RaycastAll(ray, hits));
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_RaycastAll1000Colliders);

}  // namespace

BENCHMARK_MAIN();
