// One frame of the touchable event system with 4 gaze pointers over 200 interface graphics on
// 4 world canvases and 200 colliders, against the baseline of the engine's own event system
// casting the same 4 pointer positions through the same scene (RaycastAll, which sorts every
// hit). Reports time per frame and heap allocations per frame once warm; the second case puts
// gaze handlers under the pointers, so every frame sends them a gaze event.
#include "bench/support/AllocationCounter.h"
#include "bench/support/RunTimes.h"
#include "VantorelEventSystem/CameraPointer.h"
#include "VantorelEventSystem/PointerEventHandlers.h"
#include "VantorelEventSystem/TouchableEventSystem.h"
#include "platform/engine.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/PhysicsRaycaster.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;
using Vantorel::Events::CameraPointer;
using Vantorel::Events::GazePointerEventData;
using Vantorel::Events::IGazeHandler;
using Vantorel::Events::TouchableEventSystem;

constexpr int kCanvases = 4;
constexpr int kGraphicsPerCanvas = 50;  // 10 x 5
constexpr int kColliders = 200;          // 20 x 10
constexpr int kPointers = 4;
constexpr int kTargetGraphic = 25;  // the graphic each pointer rests on

class GazeSink : public Component, public IGazeHandler {
public:
    float total = 0;
    void OnGaze(GazePointerEventData& e) override { total += e.gazeTime; }
};

// The scene: canvases side by side 5 units ahead, each in an interface group, colliders in a
// wall behind them, one gaze pointer at the origin aimed at a graphic of each canvas, and a
// main camera with a physics raycaster for the baseline.
struct Scene {
    explicit Scene(bool gazeHandlers) {
        EngineConfig config;
        config.persistentDataPath = folder;
        std::filesystem::create_directories(folder);
        engine = std::make_unique<Engine>(config);
        system = SceneObject::Create("EventSystem")->AddComponent<TouchableEventSystem>();

        SceneObject* mainObject = SceneObject::Create("Main");
        mainObject->SetTag("MainCamera");
        mainCamera = mainObject->AddComponent<Camera>();
        mainObject->AddComponent<PhysicsRaycaster>();

        for (int c = 0; c < kCanvases; ++c) {
            SceneObject* o = SceneObject::Create("Canvas" + std::to_string(c));
            o->AddConfigured<Canvas>([](Canvas& canvas) { canvas.renderMode = CanvasRenderMode::WorldSpace; });
            o->AddComponent<GraphicRaycaster>();
            o->AddComponent<InterfaceGroup>();
            float x = (static_cast<float>(c) - 1.5f) * 3.f;  // all in the main camera's view
            o->transform().SetPosition({x, 0, 5});
            o->transform().SetLocalScale(Vector3(0.01f));
            for (int g = 0; g < kGraphicsPerCanvas; ++g) {
                SceneObject* image = SceneObject::Create("Image", &o->transform());
                image->AddComponent<Image>();
                auto* rect = image->GetComponent<InterfaceRect>();
                rect->SetSizeDelta({25, 25});
                rect->SetAnchoredPosition({static_cast<float>(g % 10 - 5) * 28.f + 14.f, static_cast<float>(g / 10 - 2) * 28.f});
                if (gazeHandlers && g == kTargetGraphic) sinks.push_back(image->AddComponent<GazeSink>());
            }
            targets.push_back(Vector3(x + 0.14f, 0, 5));  // the centre of graphic kTargetGraphic
        }
        for (int i = 0; i < kColliders; ++i) {
            SceneObject* cube = SceneObject::Create("Cube");
            cube->transform().SetPosition({static_cast<float>(i % 20 - 10) * 1.2f, static_cast<float>(i / 20 - 5) * 1.2f, 9});
            cube->AddComponent<BoxCollider>();
        }
        for (int p = 0; p < kPointers; ++p) {
            SceneObject* head = SceneObject::Create("Pointer" + std::to_string(p));
            head->transform().SetRotation(Math::LookRotation(targets[static_cast<std::size_t>(p)]));
            head->AddComponent<CameraPointer>();
        }
        engine->Frames(3);
    }
    ~Scene() {
        engine.reset();
        std::filesystem::remove_all(folder);
    }

    std::string folder = (std::filesystem::temp_directory_path() / "tw-bench-events").string();
    std::unique_ptr<Engine> engine;
    TouchableEventSystem* system = nullptr;
    Camera* mainCamera = nullptr;
    std::vector<Vector3> targets;
    std::vector<GazeSink*> sinks;
};

void ReportAllocations(benchmark::State& state, long allocations) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_TouchableFrame(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    for (int i = 0; i < 10; ++i) scene.system->Process();  // warm the scratch lists
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench_support::AllocationCount();
        scene.system->Process();
        allocations += bench_support::AllocationCount() - before;
    }
    for (const auto& p : scene.system->pointers)
        if (!p->data->pointerCurrentRaycast.isValid()) state.SkipWithError("a pointer hits nothing");
    for (GazeSink* sink : scene.sinks)
        if (sink->total <= 0) state.SkipWithError("a gaze handler was not gazed at");
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_TouchableFrame)->ArgName("gazeHandlers")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The engine's own casting of the same 4 rays, seen through the main camera.
void BM_Baseline_EngineRaycastAll(benchmark::State& state) {
    Scene scene(false);
    EventSystem base;  // only its RaycastAll is used
    PointerEventData data;
    std::vector<RaycastResult> results;
    std::vector<Vector2> positions;
    for (const Vector3& t : scene.targets) {
        Vector3 s = scene.mainCamera->WorldToScreenPoint(t);
        positions.push_back({s.x, s.y});
    }
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench_support::AllocationCount();
        for (const Vector2& p : positions) {
            data.position = p;
            base.RaycastAll(data, results);
            benchmark::DoNotOptimize(results.data());
        }
        allocations += bench_support::AllocationCount() - before;
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_Baseline_EngineRaycastAll)->Unit(benchmark::kMicrosecond);

// Every case against the baseline, from its fastest repetition (the least disturbed by other
// work on the machine).
void PrintRatios(const bench_support::RunTimesReporter& times) {
    const double baseline = times.MinReal("BM_Baseline_EngineRaycastAll");
    if (baseline <= 0) return;
    std::printf("\n%-36s %12s %12s\n", "case", "time (us)", "x baseline");
    for (const std::string& name : times.Names()) {
        const double time = times.MinReal(name);
        if (time > 0) std::printf("%-36s %12.1f %12.2f\n", name.c_str(), time, time / baseline);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench_support::RunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
