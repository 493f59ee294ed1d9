// One frame of a busy scene at 1280x720 — 500 lit meshes, 200 interface images and 50 text
// labels — drawn through the OpenGL ES backend on this machine's rasteriser, mono and
// stereo. "frame" is the wall time of the engine frame up to the finished picture;
// "submit_ms" the CPU time of the backend's calls alone (what a phone's CPU would also pay).
// The baseline is the same frame with the null backend: the engine and pipeline without GL.
#include "host/EglHeadlessContext.h"
#include "host/GlRenderBackend.h"
#include "platform/engine.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "platform/engine/render/RenderPipeline.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/vr.h"

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <filesystem>
#include <memory>

using namespace engine;

namespace {

void BuildScene() {
    auto* camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->transform().SetPosition({0, 0, -2});
    SceneObject::Create("Sun")->AddComponent<Light>()->transform().SetRotation(Math::Euler({50, -30, 0}));
    auto material = Material::Create("Lit");
    for (int i = 0; i < 500; ++i) {
        SceneObject* o =
            PrimitiveMesh::CreateObject(i % 2 ? PrimitiveType::Cube : PrimitiveType::Sphere, "Mesh");
        o->transform().SetPosition({static_cast<float>(i % 25) - 12.f, static_cast<float>(i / 25 % 20) - 10.f,
                                    20.f + static_cast<float>(i % 7)});
        o->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 250; ++i) {
        SceneObject* o = SceneObject::Create("Graphic", &canvas->transform());
        auto* rect = o->AddComponent<InterfaceRect>();
        rect->SetSizeDelta({120, 30});
        rect->SetAnchoredPosition({static_cast<float>(i % 10) * 125.f - 560.f, static_cast<float>(i / 10) * 28.f - 340.f});
        if (i < 200) {
            o->AddComponent<Image>()->color = Color(0.2f, 0.4f, 0.8f, 0.5f);
        } else {
            auto* text = o->AddComponent<Text>();
            text->text = "Label " + std::to_string(i);
            text->fontSize = 16;
        }
    }
}

struct Run {
    std::unique_ptr<host::EglHeadlessContext> context;
    std::unique_ptr<Engine> engine;
    host::GlRenderBackend* backend = nullptr;
};

Run Start(bool withGl, bool stereo) {
    Run r;
    EngineConfig config;
    config.screenWidth = 1280;
    config.screenHeight = 720;
    config.persistentDataPath = (std::filesystem::temp_directory_path() / "tw-bench-render").string();
    r.engine = std::make_unique<Engine>(config);
    if (withGl) {
        std::string error;
        r.context = std::make_unique<host::EglHeadlessContext>();
        if (r.context->Create(error)) {
            auto backend = host::GlRenderBackend::Create(host::ScreenTarget::Offscreen, error);
            r.backend = backend.get();
            RenderPipeline::SetBackend(std::move(backend));
        }
    }
    vr::SetStereoEnabled(stereo);
    BuildScene();
    r.engine->Frames(3);  // uploads, glyphs, first layout
    return r;
}

void Finish(Run& r) {
    RenderPipeline::SetBackend(nullptr);
    r.engine.reset();
    r.context.reset();
}

void BM_Frame(benchmark::State& state) {
    bool stereo = state.range(0) != 0;
    Run r = Start(true, stereo);
    if (!r.backend) {
        state.SkipWithError("no headless OpenGL ES");
        return;
    }
    double submit = 0;
    for (auto _ : state) {
        r.engine->Frame(1.f / 60.f);
        glFinish();
        submit += r.backend->lastFrameStats().submitMilliseconds;
    }
    state.counters["submit_ms"] = submit / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = r.backend->lastFrameStats().drawCalls;
    state.SetLabel(stereo ? "stereo" : "mono");
    Finish(r);
}

void BM_Frame_NullBackendBaseline(benchmark::State& state) {
    Run r = Start(false, state.range(0) != 0);
    for (auto _ : state) r.engine->Frame(1.f / 60.f);
    state.SetLabel(state.range(0) ? "stereo" : "mono");
    Finish(r);
}

}  // namespace

BENCHMARK(BM_Frame_NullBackendBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
