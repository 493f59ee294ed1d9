// One frame of a busy scene at 1280x720 — 500 lit meshes, 200 interface images and 50 text
// labels — drawn through the OpenGL ES backend on this machine's rasteriser, mono and
// stereo. The meshes lie all round the viewer, as a reef lies round a diver in the app's
// scenes, so each view (the whole screen, or one eye) draws the share its frustum sees. The
// time measured is the engine frame's submission — everything up to the last GL call, the wait
// for the finished picture left out; its CPU column is this thread's CPU time (what a phone's
// CPU would also pay, and what the ratios use: the rasteriser's own threads and a busy
// machine's waits stay out of it). In stereo the wall time also holds the wait for the eye
// image the lens pass reads, which mono does not have. "submit_ms" is the backend's share by wall
// clock. The baseline is the same frame with the null backend: the engine and pipeline
// without GL. Every case warms up first (uploads, glyphs, first-use costs).
//
// Our own share of the frame: the renderer's submission against a floor that issues the same
// draws straight to GL (one program, uniforms computed beforehand, one vertex array per mesh,
// one quad per image and label, in one program with blending; each view's meshes picked out
// beforehand by the same frustum test the renderer makes). Stereo against mono on the
// renderer's submission. Loading a
// 100k-triangle ".glb" into a model template against tinygltf's own parse of the same bytes,
// and against a bare copy of its five attribute arrays into a mesh (no checks, no mirroring:
// the least the engine's mesh arrays cost to fill); the load cases run several times and
// their ratios take the fastest and the median run of each.
// The ratios are printed after the run.
#include "host/EglHeadlessContext.h"
#include "host/GlProgram.h"
#include "host/GlRenderBackend.h"
#include "host/GlResourceCache.h"
#include "host/GlShaderSources.h"
#include "platform/engine/model/Model.h"
#include "platform/engine.h"
#include "platform/engine/render/Frustum.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "platform/engine/render/RenderPipeline.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/vr.h"

#include "bench/support/RunTimes.h"
#include "tools/art/GlbWriter.h"
#include "tools/art/Loft.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>
#include <tiny_gltf.h>

#include <GLES3/gl3.h>

#include <cstring>
#include <filesystem>
#include <memory>

using namespace engine;

namespace {

// The meshes stand in every direction along the horizon, 4 to 30 m away (evenly over the
// ground), from 3 m below the eyes to 6 m above: low-discrepancy sequences spread them without
// clumps, the same every run. The camera looks along +z from the origin.
void BuildScene() {
    SceneObject::Create("Camera")->AddComponent<Camera>();
    SceneObject::Create("Sun")->AddComponent<Light>()->transform().SetRotation(Math::Euler({50, -30, 0}));
    auto material = Material::Create("Lit");
    const auto fraction = [](float x) { return x - std::floor(x); };
    for (int i = 0; i < 500; ++i) {
        SceneObject* o =
            PrimitiveMesh::CreateObject(i % 2 ? PrimitiveType::Cube : PrimitiveType::Sphere, "Mesh");
        const auto n = static_cast<float>(i);
        const float azimuth = n * 137.50776f * Math::kDeg2Rad;  // the golden angle
        const float distance = std::sqrt(16.f + (900.f - 16.f) * fraction(n * 0.618034f));
        const float height = -3.f + 9.f * fraction(n * 0.754878f + 0.5f);
        o->transform().SetPosition({distance * std::sin(azimuth), height, distance * std::cos(azimuth)});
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
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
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

// The same scene's draws issued by hand: what any renderer must at least spend on them. With
// the argument 1 each mesh is drawn once per eye (half the screen each, that eye's matrices):
// the GL's own cost of stereo.
void BM_Submit_DirectGlFloor(benchmark::State& state) {
    const bool stereo = state.range(0) != 0;
    Run r = Start(true, false);
    if (!r.backend) {
        state.SkipWithError("no headless OpenGL ES");
        return;
    }
    host::GlProgram program;
    std::string error;
    if (!program.Build(host::GlShaderSources::kMeshVertex, host::GlShaderSources::kLitFragment, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    host::GlResourceCache cache;
    struct MeshDraw {
        GLuint vao;
        GLsizei count;
        Matrix4x4 model;
        glm::mat3 normal;
    };
    Camera* camera = SceneObject::FindObjectOfType<Camera>();
    struct Eye {
        Matrix4x4 viewProjection;
        GLint x;
        GLsizei width;
        std::vector<MeshDraw> meshes;  // those it sees
    };
    std::vector<Eye> eyes;
    if (stereo) {
        for (vr::Eye e : {vr::Eye::Left, vr::Eye::Right}) {
            const vr::EyeView ev = vr::ComputeEyeView(*camera, e);
            eyes.push_back({ev.projection * ev.view, static_cast<GLint>(ev.viewport.x * 1280.f), 640, {}});
        }
    } else {
        eyes.push_back({camera->projectionMatrix() * camera->worldToCameraMatrix(), 0, 1280, {}});
    }
    int meshDraws = 0;
    for (MeshRenderer* m : SceneObject::FindObjectsOfType<MeshRenderer>()) {
        const auto* buffers = cache.Mesh(m->sceneObject()->GetComponent<MeshFilter>()->mesh);
        const Matrix4x4 model = m->transform().localToWorldMatrix();
        const Bounds bounds = TransformBounds(buffers->bounds, model);
        for (Eye& eye : eyes)
            if (Frustum(eye.viewProjection).Intersects(bounds)) {
                eye.meshes.push_back({buffers->vao, buffers->indexCount, model, glm::transpose(glm::inverse(glm::mat3(model)))});
                ++meshDraws;
            }
    }
    std::vector<Matrix4x4> quads;  // the 250 interface rectangles as screen quads
    for (int i = 0; i < 250; ++i) {
        const float x = (static_cast<float>(i % 10) * 125.f - 560.f) / 640.f, y = (static_cast<float>(i / 10) * 28.f - 340.f) / 360.f;
        quads.push_back(glm::scale(glm::translate(Matrix4x4(1.f), Vector3(x, y, 0)), Vector3(120.f / 640.f, 30.f / 360.f, 1)));
    }
    GLuint framebuffer = 0, color = 0, depth = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1280, 720);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 1280, 720);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);

    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, 1280, 720);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glUseProgram(program.id());
        glUniform4f(program[host::Uniform::Color], 1, 1, 1, 1);
        glUniform1f(program[host::Uniform::Opacity], 1);
        glUniform1f(program[host::Uniform::Cutoff], -1);
        glUniform4f(program[host::Uniform::MainTexST], 1, 1, 0, 0);
        glUniform1i(program[host::Uniform::LightCount], 1);
        glUniform1i(program[host::Uniform::LightMask], 1);
        glBindTexture(GL_TEXTURE_2D, cache.whiteTexture());
        for (const Eye& eye : eyes) {
            glViewport(eye.x, 0, eye.width, 720);
            glUniformMatrix4fv(program[host::Uniform::ViewProjection], 1, GL_FALSE, glm::value_ptr(eye.viewProjection));
            for (const MeshDraw& d : eye.meshes) {
                glUniformMatrix4fv(program[host::Uniform::Model], 1, GL_FALSE, glm::value_ptr(d.model));
                glUniformMatrix3fv(program[host::Uniform::NormalMatrix], 1, GL_FALSE, glm::value_ptr(d.normal));
                glBindVertexArray(d.vao);
                glDrawElements(GL_TRIANGLES, d.count, GL_UNSIGNED_INT, nullptr);
            }
        }
        glViewport(0, 0, 1280, 720);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUniformMatrix4fv(program[host::Uniform::ViewProjection], 1, GL_FALSE, glm::value_ptr(Matrix4x4(1.f)));
        for (const Matrix4x4& q : quads) {
            glUniformMatrix4fv(program[host::Uniform::Model], 1, GL_FALSE, glm::value_ptr(q));
            cache.DrawUnitQuad();
        }
        glDisable(GL_BLEND);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = meshDraws + static_cast<int>(quads.size());
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
    Finish(r);
}

// A lofted body of about 100k triangles, with normals, uv and colours, as a ".glb".
const std::string& BigGlb() {
    static const std::string bytes = [] {
        art::ArtModel m;
        m.name = "Big";
        art::LoftStyle style;
        style.rings = 501;
        style.segments = 100;
        std::vector<art::Section> body;
        for (int i = 0; i <= 10; ++i) {
            const float r = std::sin(3.1415927f * static_cast<float>(i) / 10.f);
            body.push_back({{0, 0, static_cast<float>(i) * 0.2f - 1.f}, r * 0.3f, r * 0.25f, r * 0.3f});
        }
        m.AddMaterial({});
        m.AddNode("Big", -1, {0, 0, 0}, art::Loft(body, style), 0);
        return art::EncodeGlb(m);
    }();
    return bytes;
}

void BM_LoadGlb_TinygltfParseFloor(benchmark::State& state) {
    const std::string& bytes = BigGlb();
    for (auto _ : state) {
        tinygltf::Model model;
        tinygltf::TinyGLTF loader;
        std::string error, warning;
        bool ok = loader.LoadBinaryFromMemory(&model, &error, &warning, reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<unsigned>(bytes.size()));
        benchmark::DoNotOptimize(ok);
    }
}

void BM_LoadGlb_BareCopyFloor(benchmark::State& state) {
    const std::string& bytes = BigGlb();
    tinygltf::Model gltf;
    tinygltf::TinyGLTF loader;
    std::string error, warning;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (!loader.LoadBinaryFromMemory(&gltf, &error, &warning, data, static_cast<unsigned>(bytes.size()))) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::uint32_t jsonLength;
    std::memcpy(&jsonLength, data + 12, 4);
    const unsigned char* binary = data + 20 + jsonLength + 8;
    const tinygltf::Primitive& primitive = gltf.meshes.at(0).primitives.at(0);
    auto at = [&](int accessor) {
        const tinygltf::Accessor& a = gltf.accessors.at(accessor);
        return binary + gltf.bufferViews.at(a.bufferView).byteOffset + a.byteOffset;
    };
    auto copy = [&](auto& array, int accessor) {
        using T = typename std::decay_t<decltype(array)>::value_type;
        const T* first = reinterpret_cast<const T*>(at(accessor));
        array.assign(first, first + gltf.accessors.at(accessor).count);
    };
    for (auto _ : state) {
        auto mesh = std::make_shared<Mesh>("Big");
        copy(mesh->vertices, primitive.attributes.at("POSITION"));
        copy(mesh->normals, primitive.attributes.at("NORMAL"));
        copy(mesh->uv, primitive.attributes.at("TEXCOORD_0"));
        copy(mesh->colors, primitive.attributes.at("COLOR_0"));
        copy(mesh->indices, primitive.indices);
        benchmark::DoNotOptimize(mesh.get());
    }
}

void BM_LoadGlb_ModelTemplate(benchmark::State& state) {
    const std::string& bytes = BigGlb();
    EngineConfig config;
    config.persistentDataPath = (std::filesystem::temp_directory_path() / "tw-bench-render").string();
    Engine engine(config);
    for (auto _ : state) {
        auto model = Model::FromMemory(bytes, "Big.glb");
        benchmark::DoNotOptimize(model.get());
    }
    state.counters["triangles"] = Model::FromMemory(bytes, "Big.glb")->triangleCount();
}

enum class TimeOf { Cpu, Wall };

// A case against its floor: the fastest runs (the least disturbed by other work on the
// machine), and the medians when the cases repeat.
void PrintRatio(const bench_support::RunTimesReporter& runs, const char* what, TimeOf clock, const char* value, const char* floor) {
    const auto min = [&](const char* name) { return clock == TimeOf::Cpu ? runs.MinCpu(name) : runs.MinReal(name); };
    const auto median = [&](const char* name) { return clock == TimeOf::Cpu ? runs.MedianCpu(name) : runs.MedianReal(name); };
    if (min(value) <= 0 || min(floor) <= 0) return;
    fmt::print("{:<52} {:>9.3f} {:>9.3f} {:>7.2f}x", what, min(value), min(floor), min(value) / min(floor));
    const bench_support::RunTimesReporter::Samples* samples = runs.Find(value);
    if (samples && samples->real.size() > 1) fmt::print(" {:>7.2f}x", median(value) / median(floor));
    fmt::print("\n");
}

}  // namespace

BENCHMARK(BM_Frame_NullBackendBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.2);
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(1)->MinTime(2);
BENCHMARK(BM_Submit_DirectGlFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(1)->MinTime(2);
BENCHMARK(BM_LoadGlb_TinygltfParseFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.2)->MinTime(0.2)->Repetitions(9);
BENCHMARK(BM_LoadGlb_BareCopyFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.2)->MinTime(0.2)->Repetitions(9);
BENCHMARK(BM_LoadGlb_ModelTemplate)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.2)->MinTime(0.2)->Repetitions(9);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench_support::RunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const char* mono = "BM_Frame/0";
    const char* stereo = "BM_Frame/1";
    const char* floor = "BM_Submit_DirectGlFloor/0";
    const char* stereoFloor = "BM_Submit_DirectGlFloor/1";
    fmt::print("\n{:<52} {:>9} {:>9} {:>8} {:>8}\n", "case (ms)", "value", "baseline", "x (min)", "x (med)");
    PrintRatio(reporter, "submission CPU: renderer mono / direct GL floor", TimeOf::Cpu, mono, floor);
    PrintRatio(reporter, "submission CPU: renderer stereo / mono", TimeOf::Cpu, stereo, mono);
    PrintRatio(reporter, "submission wall: renderer mono / direct GL floor", TimeOf::Wall, mono, floor);
    PrintRatio(reporter, "submission wall: renderer stereo / mono", TimeOf::Wall, stereo, mono);
    PrintRatio(reporter, "submission CPU: renderer stereo / floor stereo", TimeOf::Cpu, stereo, stereoFloor);
    PrintRatio(reporter, "submission CPU: floor stereo / floor mono", TimeOf::Cpu, stereoFloor, floor);
    PrintRatio(reporter, "load 100k-triangle glb: model / tinygltf parse", TimeOf::Wall, "BM_LoadGlb_ModelTemplate",
               "BM_LoadGlb_TinygltfParseFloor");
    PrintRatio(reporter, "load: bare copy into mesh / tinygltf parse", TimeOf::Wall, "BM_LoadGlb_BareCopyFloor",
               "BM_LoadGlb_TinygltfParseFloor");
    PrintRatio(reporter, "load: model / bare copy into mesh", TimeOf::Wall, "BM_LoadGlb_ModelTemplate", "BM_LoadGlb_BareCopyFloor");
    return 0;
}
