/*
 * Turns the enabled cameras and renderers of the current RenderWorld into sorted draw lists and
 * hands them to its backend. RenderFrame puts the cameras in order and runs RenderCamera for each;
 * that gathers the renderers the camera sees, raises their handlers, builds a view with ViewOf,
 * sorts its draws and submits it. Handlers may destroy cameras or renderers midway, so both are
 * held through Ref and tested again after handlers have run. Queued screenshots are written only
 * after EndFrame.
 */
#include "platform/engine/render/RenderPipeline.h"

#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/CameraView.h"
#include "platform/engine/render/ImageEncoding.h"
#include "platform/engine/render/NullRenderBackend.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/ScreenCapture.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// The layer is a bit index into cullingMask: layer 5 is seen only when bit 5 (value 32) is set.
bool Sees(const Camera& camera, const Renderer& r) {
    return r.isActiveAndEnabled() && ((camera.cullingMask >> r.sceneObject()->layer()) & 1u) &&
           r.HasGeometry();
}

bool DrawsBefore(const DrawCall& a, const DrawCall& b) {
    if (a.renderQueue != b.renderQueue) return a.renderQueue < b.renderQueue;
    // The queues are equal by now, so testing a's alone settles both. At queue 2000, depth 3 goes
    // before depth 8; at queue 3000, with equal layer and order, 8 goes first.
    if (a.renderQueue <= RenderQueue::kLastOpaque) return a.viewDepth < b.viewDepth;
    if (a.renderer->sortingLayer != b.renderer->sortingLayer)
        return a.renderer->sortingLayer < b.renderer->sortingLayer;
    if (a.renderer->sortingOrder != b.renderer->sortingOrder)
        return a.renderer->sortingOrder < b.renderer->sortingOrder;
    return a.viewDepth > b.viewDepth;
}

CameraView ViewOf(Camera& camera) {
    CameraView v;
    v.camera = &camera;
    v.target = camera.targetTexture;
    v.targetWidth = camera.targetWidth();
    v.targetHeight = camera.targetHeight();
    v.pixelRect = camera.pixelRect();
    v.worldToCamera = camera.worldToCameraMatrix();
    v.projection = camera.projectionMatrix();
    v.clearFlags = camera.clearFlags;
    v.backgroundColor = camera.backgroundColor;
    v.stereoTargetEye = camera.stereoTargetEye;
    const auto& w = detail::World();
    v.settings = w.settings;
    for (Light* l : w.lights)
        if (l->isActiveAndEnabled()) v.lights.push_back(l);
    return v;
}

}  // namespace

namespace RenderPipeline {

void SetBackend(std::unique_ptr<RenderBackend> backend) {
    // Null becomes a NullRenderBackend because backend() and the frame code dereference this
    // pointer without a test.
    detail::World().backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

RenderBackend& backend() {
    return *detail::World().backend;
}

const std::vector<Renderer*>& renderers() {
    return detail::World().renderers;
}

void RenderCamera(Camera& camera) {
    Ref<Camera> alive(&camera);
    Camera::onPreRender().InvokeGuarded("A camera pre-render handler", &camera);
    if (!alive) return;

    std::vector<Ref<Renderer>> seen;
    // Collected before any handler runs: a handler that enables or disables a renderer changes
    // World().renderers, which would break this iteration.
    for (Renderer* r : detail::World().renderers)
        if (Sees(camera, *r)) seen.emplace_back(r);
    for (auto& r : seen)
        if (r) r->onBeforeRender().InvokeGuarded("A before-render handler", &camera);
    if (!alive) return;

    // Built after the before-render handlers, so what they changed on the camera, lights or
    // settings counts in this view.
    CameraView view = ViewOf(camera);
    for (auto& ref : seen) {
        Renderer* r = ref.get();
        // Tested again because a handler may have destroyed or disabled the renderer, or moved it
        // to another layer.
        if (!r || !Sees(camera, *r)) continue;
        r->lastRenderedFrame_ = Time::frameCount();
        DrawCall d;
        d.renderer = r;
        d.mesh = r->drawnMesh();
        d.localToWorld = r->transform().localToWorldMatrix();
        d.viewDepth = Math::MultiplyPoint(view.worldToCamera, r->transform().position()).z;
        const auto& mats = r->sharedMaterials();
        // A renderer without material slots still gets one draw, with no material; one with three
        // slots gets three draws, indexed 0 to 2.
        if (mats.empty()) view.draws.push_back(d);
        for (std::size_t i = 0; i < mats.size(); ++i) {
            d.material = mats[i].get();
            d.materialIndex = static_cast<int>(i);
            d.renderQueue = d.material ? d.material->renderQueue() : RenderQueue::kGeometry;
            view.draws.push_back(d);
        }
    }
    // Stable, so draws that compare equal, such as two slots of one renderer in the same queue,
    // stay in slot order.
    std::stable_sort(view.draws.begin(), view.draws.end(), DrawsBefore);
    detail::World().backend->DrawView(view);

    for (auto& r : seen)
        if (r) r->onAfterRender().InvokeGuarded("An after-render handler", &camera);
    if (alive) Camera::onPostRender().InvokeGuarded("A camera post-render handler", &camera);
}

void RenderFrame() {
    auto& world = detail::World();
    world.backend->BeginFrame(Screen::width(), Screen::height());
    std::vector<Camera*> order = Camera::allCameras();
    // Off-screen cameras go first whatever their depth, so one at depth 5 precedes a screen camera
    // at depth -1 and its texture is ready for it.
    std::stable_sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) {
        bool aOffscreen = a->targetTexture != nullptr, bOffscreen = b->targetTexture != nullptr;
        if (aOffscreen != bOffscreen) return aOffscreen;
        return a->depth < b->depth;
    });
    std::vector<Ref<Camera>> cameras(order.begin(), order.end());
    // Tested just before each turn, since an earlier camera's handlers may have destroyed or
    // disabled this one.
    for (auto& c : cameras)
        if (c && c->isActiveAndEnabled()) RenderCamera(*c);
    world.backend->EndFrame();
    if (world.pendingScreenshots.empty()) return;
    // Emptying the queue here keeps these files from being written again next frame; one read-back
    // serves them all.
    const std::vector<std::string> files = std::exchange(world.pendingScreenshots, {});
    const std::shared_ptr<Texture2D> screen = ScreenCapture::CaptureScreenshotAsTexture();
    for (const std::string& file : files) ImageEncoding::WritePNG(*screen, file);
}

}  // namespace RenderPipeline
}  // namespace engine
