/*
 * Draws the engine's camera views with OpenGL ES, either as one picture or as two eyes side by
 * side. BeginFrame chooses and clears the targets, DrawView then runs for a camera view, and
 * EndFrame adds the overlays and, in stereo, warps the eye image onto the screen. Within a view,
 * passes_ lists the viewports to fill, while order_, meshes_ and seenBy_ are parallel lists that
 * CullDraws and OrderDraws prepare and the draw methods read by index. GL state carries over from
 * step to step, so the order of the steps matters.
 */
#include "host/GlRenderBackend.h"

#include "host/GlShaderSources.h"
#include "platform/ar.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/vr.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace host {
namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::Rect;
using engine::Vector3;
using engine::Vector4;

// Sizes the uniform arrays in SetViewUniforms and bounds the bits of the light mask; lights after
// the fourth in a view's list are ignored in both places.
constexpr int kMaxLights = 4;
constexpr Color kSplitLineColor{1.f, 1.f, 1.f, 1.f};
constexpr int kSweepInterval = 120;  // frames between frees of gone textures and meshes

// Adds the milliseconds between its construction and destruction to a running total, so a method
// that returns early is still timed. It keeps a reference, so the total must outlive it.
class Stopwatch {
public:
    explicit Stopwatch(double& total) : total_(total), start_(std::chrono::steady_clock::now()) {}
    ~Stopwatch() {
        total_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    double& total_;
    std::chrono::steady_clock::time_point start_;
};

bool IsTransparent(int queue) { return queue > engine::RenderQueue::kLastOpaque; }

// The fallback applies when neither the property block nor the material holds the value. A stored
// 0 is therefore respected and gives 0, not the fallback.
float FloatOr(const engine::DrawCall& d, std::string_view name, float fallback) {
    bool set = d.renderer->propertyBlock().HasFloat(name) || (d.material && d.material->HasFloat(name));
    return set ? d.GetFloat(name) : fallback;
}

// The part of a packed stereo video one eye sees, as uv scale (xy) and offset (zw).
Vector4 PackingRegion(int packing, int eye) {
    // The upper half of the image starts at v = 0.5, so a top-bottom left eye reads v from 0.5 to
    // 1 and the right eye from 0 to 0.5. An unknown packing shows the whole image to both eyes.
    switch (packing) {
        case 1: return {1.f, 0.5f, 0.f, eye == 0 ? 0.5f : 0.f};  // top-bottom: left eye on top
        case 2: return {0.5f, 1.f, eye == 0 ? 0.f : 0.5f, 0.f};  // left-right
        default: return {1.f, 1.f, 0.f, 0.f};
    }
}

// The inverse view matrix takes camera space to world space, so its last column is where the
// camera's origin lands.
Vector3 CameraPositionOf(const Matrix4x4& view) { return Vector3(glm::inverse(view)[3]); }

// The order of the names is also a sort key: OrderDraws puts opaque unlit draws before lit ones,
// and video last.
enum class LookKind { Unlit, Lit, Video };

// A draw without a material or shader counts as Lit, while a shader with a name not tested here
// counts as Unlit.
LookKind LookOf(const engine::DrawCall& d) {
    if (!d.material || !d.material->shader()) return LookKind::Lit;
    const std::string& name = d.material->shader()->name();
    if (name == "Video/360") return LookKind::Video;
    return name == "Lit" ? LookKind::Lit : LookKind::Unlit;
}

constexpr int kInstanceFloats = 16 + 9;  // model matrix, normal matrix

}  // namespace

// Needs a current GL context, because Build compiles shaders and creates a buffer. On failure the
// half-built backend is destroyed on return and `error` says which program failed.
std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(ScreenTarget screen, std::string& error) {
    std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend(screen));
    if (!backend->Build(error)) return nullptr;
    return backend;
}

bool GlRenderBackend::Build(std::string& error) {
    using namespace GlShaderSources;
    struct ProgramSource {
        GlProgram& program;
        const char* vertex;
        const char* fragment;
        const char* name;
    };
    // The instanced programs share their fragment shaders with the plain ones, so an object is
    // shaded by the same code whether it is drawn alone or in a run.
    const ProgramSource programs[] = {{unlit_, kMeshVertex, kUnlitFragment, "unlit"},
                                      {lit_, kMeshVertex, kLitFragment, "lit"},
                                      {unlitInstanced_, kInstancedMeshVertex, kUnlitFragment, "instanced unlit"},
                                      {litInstanced_, kInstancedMeshVertex, kLitFragment, "instanced lit"},
                                      {sky_, kScreenVertex, kSkyFragment, "sky"},
                                      {shape_, kMeshVertex, kShapeFragment, "shape"},
                                      {distortion_, kScreenVertex, kDistortionFragment, "distortion"}};
    for (const ProgramSource& p : programs) {
        std::string why;
        if (!p.program.Build(p.vertex, p.fragment, why)) {
            error = std::string(p.name) + " program: " + why;
            return false;
        }
    }
    glGenBuffers(1, &instanceBuffer_);
    resources_ = std::make_unique<GlResourceCache>();
    // Takes the cache made on the line before, so these two steps can't be swapped.
    interface_ = std::make_unique<InterfaceRenderer>(*resources_, unlit_, shape_);
    return true;
}

GlRenderBackend::~GlRenderBackend() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

// Framebuffer 0 is the context's own default. The off-screen id is asked for at each use rather
// than stored, since a resize may replace the target.
GLuint GlRenderBackend::ScreenFramebuffer() const {
    return screen_ == ScreenTarget::Offscreen ? offscreenScreen_.id() : 0;
}

void GlRenderBackend::BeginFrame(int screenWidth, int screenHeight) {
    // Must come before the stopwatch, which adds its time to this same struct when it goes out of
    // scope.
    stats_ = {};
    Stopwatch watch(stats_.submitMilliseconds);
    // A window of zero size becomes 1 by 1, so the height that DistortToScreen divides by can't be
    // 0.
    screenWidth_ = std::max(screenWidth, 1);
    screenHeight_ = std::max(screenHeight, 1);
    if (screen_ == ScreenTarget::Offscreen) offscreenScreen_.Resize(screenWidth_, screenHeight_);
    // Read once per frame, so that the views and EndFrame agree on the mode even if the setting
    // changes in between.
    stereo_ = vr::stereoEnabled();
    if (stereo_) eyeImage_.Resize(screenWidth_, screenHeight_);

    // Rebuilt each frame, because these are plain pointers that don't keep a camera alive. Without
    // a current image the list stays empty and no view gets an AR background.
    arCameras_.clear();
    if (ar::isInitialized() && ar::source().image())
        for (ar::ArTracker* tracker : engine::SceneObject::FindObjectsOfType<ar::ArTracker>())
            if (tracker->isActiveAndEnabled() && tracker->arCamera) arCameras_.push_back(tracker->arCamera.get());

    // Clockwise triangles face the viewer here. GL's default is the reverse, and with culling on
    // it would drop the visible sides.
    glFrontFace(GL_CW);
    // A fragment at the same depth as the stored one passes, so geometry drawn again over the same
    // surface still shows.
    glDepthFunc(GL_LEQUAL);
    // The scissor test and the depth mask both restrict glClear, so each is reset before the
    // clears below; otherwise part of the last frame could remain.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
    glViewport(0, 0, screenWidth_, screenHeight_);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (stereo_) {
        glBindFramebuffer(GL_FRAMEBUFFER, eyeImage_.id());
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (++frames_ % kSweepInterval == 0) resources_->Sweep();
}

GlRenderBackend::EyePass GlRenderBackend::MakePass(const Matrix4x4& view, const Matrix4x4& projection, const Rect& vp, int eye) {
    EyePass pass;
    pass.view = view;
    pass.projection = projection;
    pass.viewProjection = projection * view;
    pass.position = CameraPositionOf(view);
    // Both edges are rounded and the size is their difference, so neighbouring viewports meet
    // without a gap or overlap. A view from 0 to 500.5 covers pixels 0 up to 501, and its
    // neighbour starting at 500.5 begins at 501.
    pass.x = static_cast<GLint>(std::lround(vp.x));
    pass.y = static_cast<GLint>(std::lround(vp.y));
    pass.width = static_cast<GLsizei>(std::lround(vp.x + vp.width)) - pass.x;
    pass.height = static_cast<GLsizei>(std::lround(vp.y + vp.height)) - pass.y;
    pass.eye = eye;
    return pass;
}

// Chooses the framebuffer and fills passes_: one pass for a render texture or a plain view, and
// one per targeted eye for a stereo camera. The drawing itself is left to DrawPasses.
void GlRenderBackend::DrawView(const engine::CameraView& view) {
    Stopwatch watch(stats_.submitMilliseconds);
    ++stats_.views;
    passes_.clear();
    if (view.target) {
        // The map creates an empty entry the first time a render texture is seen; its framebuffer
        // is then reused until ReleaseRenderTexture drops it.
        auto& target = renderTargets_[view.target->id()];
        if (!target) target = std::make_unique<GlFramebuffer>();
        if (!target->Resize(view.target->width(), view.target->height())) return;
        glBindFramebuffer(GL_FRAMEBUFFER, target->id());
        // Passing eye 0 means that a packed stereo video shows its left-eye part in a view with a
        // single pass.
        passes_.push_back(MakePass(view.worldToCamera, view.projection, view.pixelRect, 0));
    } else if (!stereo_ || view.stereoTargetEye == engine::StereoTargetEye::None || !view.camera) {
        // In stereo even a view meant for neither eye goes into the eye image, because
        // DistortToScreen later covers the screen with that image.
        glBindFramebuffer(GL_FRAMEBUFFER, stereo_ ? eyeImage_.id() : ScreenFramebuffer());
        passes_.push_back(MakePass(view.worldToCamera, view.projection, view.pixelRect, 0));
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, eyeImage_.id());
        for (int eye = 0; eye < 2; ++eye) {
            if (view.stereoTargetEye == engine::StereoTargetEye::Left && eye == 1) continue;
            if (view.stereoTargetEye == engine::StereoTargetEye::Right && eye == 0) continue;
            vr::EyeView ev = vr::ComputeEyeView(*view.camera, eye == 0 ? vr::Eye::Left : vr::Eye::Right);
            // The eye's viewport is a fraction of the camera's rectangle. With r.x = 100 and
            // r.width = 800, an eye viewport starting at 0.5 with width 0.5 begins at pixel 500
            // and is 400 wide.
            const Rect& r = view.pixelRect;
            passes_.push_back(MakePass(ev.view, ev.projection,
                                       Rect(r.x + ev.viewport.x * r.width, r.y + ev.viewport.y * r.height,
                                            ev.viewport.width * r.width, ev.viewport.height * r.height),
                                       eye));
        }
    }
    // Drops empty passes, whose height DrawArBackground would divide by. The bits in seenBy_ count
    // positions in passes_ after this step, so they are not eye numbers: a view for the right eye
    // alone has its pass at position 0.
    std::erase_if(passes_, [](const EyePass& p) { return p.width <= 0 || p.height <= 0; });
    if (!passes_.empty()) DrawPasses(view);
}

// The scissor box follows the viewport because glClear ignores the viewport; without it, clearing
// one eye would wipe the other.
void GlRenderBackend::ApplyViewport(const EyePass& pass) {
    glViewport(pass.x, pass.y, pass.width, pass.height);
    glScissor(pass.x, pass.y, pass.width, pass.height);
}

// Calls `draw` for the passes whose bit is set in `seenBy`: with two passes, a value of 2 skips
// position 0 and draws position 1. The program must already be in use, since glUniform calls write
// to the current one. Both passes share these uniforms, so the matrices and viewport are set again
// before each draw.
template <typename Draw>
void GlRenderBackend::ForEachEye(const GlProgram& program, std::uint8_t seenBy, Draw&& draw) {
    if (passes_.size() == 1) {  // SetViewUniforms gave every program this eye's matrices
        if (seenBy & 1u) draw(passes_[0], std::size_t{0});
        return;
    }
    for (std::size_t i = 0; i < passes_.size(); ++i) {
        if (!((seenBy >> i) & 1u)) continue;
        const EyePass& pass = passes_[i];
        ApplyViewport(pass);
        glUniformMatrix4fv(program[Uniform::ViewProjection], 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
        glUniform3fv(program[Uniform::CameraPosition], 1, glm::value_ptr(pass.position));
        draw(pass, i);
    }
}

// Both eyes from one walk of the draws: clears first, then each draw's state is set once and
// the draw issued per eye that sees it, with that eye's viewport and matrices.
void GlRenderBackend::DrawPasses(const engine::CameraView& view) {
    glEnable(GL_SCISSOR_TEST);
    // Found by comparing addresses with the list BeginFrame made, so a view without a camera has
    // no AR background.
    const bool arBackground = view.camera && std::find(arCameras_.begin(), arCameras_.end(), view.camera) != arCameras_.end();
    for (const EyePass& pass : passes_) {
        ApplyViewport(pass);
        Clear(view, pass);
        if (arBackground) DrawArBackground(pass);
    }
    // The sky and the AR background switch the depth test off, so it is turned on after them and
    // before the scene.
    glEnable(GL_DEPTH_TEST);
    // Has to follow the AR background, which leaves an identity view-projection in the unlit
    // program. In a view with one pass ForEachEye doesn't set the matrices again, so unlit meshes
    // would be drawn with that identity.
    SetViewUniforms(view, passes_.front());
    CullDraws(view);
    // Uses the visibility bits from CullDraws and then rearranges them to match order_, so the two
    // calls must stay in this order.
    OrderDraws(view);
    // The camera's own position, not an eye's: line ribbons are turned towards it once and the
    // same vertices serve both eyes.
    const Vector3 viewPosition = CameraPositionOf(view.worldToCamera);
    for (std::size_t i = 0; i < order_.size();) {
        // Always at least 1, so the loop moves on. A draw with no partner takes the plain path,
        // which also handles sprites, lines and video.
        const std::size_t run = instancing_ ? InstanceRun(i) : 1;
        if (run >= 2) DrawInstanced(i, run, view.lights);
        else DrawCall(i, view.lights, viewPosition);
        i += run;
    }
    if (view.camera) {
        std::vector<InterfaceView> views;
        for (const EyePass& pass : passes_) views.push_back({pass.viewProjection, pass.x, pass.y, pass.width, pass.height});
        interface_->DrawForCamera(*view.camera, views);
    }
    glDisable(GL_SCISSOR_TEST);
    // Transparent draws leave depth writes off, which would also stop a later glClear from
    // touching the depth buffer.
    glDepthMask(GL_TRUE);
}

void GlRenderBackend::Clear(const engine::CameraView& view, const EyePass& pass) {
    const Color& c = view.backgroundColor;
    glDepthMask(GL_TRUE);
    switch (view.clearFlags) {
        case engine::CameraClearFlags::Skybox:
            // With a gradient, colour needs no clear because the sky triangle covers the whole
            // viewport. Without one, the view falls through to a clear with its background colour.
            if (view.settings.skyGradient) {
                glClear(GL_DEPTH_BUFFER_BIT);
                DrawSky(view, pass);
                break;
            }
            [[fallthrough]];
        case engine::CameraClearFlags::SolidColor:
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours already in the target, so this view is layered over what earlier views
        // drew there.
        case engine::CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case engine::CameraClearFlags::Nothing: break;
    }
}

void GlRenderBackend::DrawSky(const engine::CameraView& view, const EyePass& pass) {
    const auto& s = view.settings;
    // Takes clip space back to world space, which the sky needs because its triangle is placed on
    // the screen and not in the world.
    const Matrix4x4 inverse = glm::inverse(pass.projection * pass.view);
    glUseProgram(sky_.id());
    glUniformMatrix4fv(sky_[Uniform::InverseViewProjection], 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(sky_[Uniform::CameraPosition], 1, glm::value_ptr(CameraPositionOf(pass.view)));
    glUniform4f(sky_[Uniform::SkyZenith], s.skyZenith.r, s.skyZenith.g, s.skyZenith.b, 1.f);
    glUniform4f(sky_[Uniform::SkyHorizon], s.skyHorizon.r, s.skyHorizon.g, s.skyHorizon.b, 1.f);
    glUniform4f(sky_[Uniform::SkyGround], s.skyGround.r, s.skyGround.g, s.skyGround.b, 1.f);
    // The sky is a backdrop: it is not tested against depth and leaves none behind, so the scene
    // drawn afterwards can cover it at any distance.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    resources_->DrawFullScreenTriangle();
    glDepthMask(GL_TRUE);
}

// Uploads what stays fixed during a view: the lights, ambient light, fog and the matrices of one
// pass. GL stores uniform values per program, so each program that needs them gets its own copy.
void GlRenderBackend::SetViewUniforms(const engine::CameraView& view, const EyePass& pass) {
    const auto& s = view.settings;

    int count = 0;
    // Whole arrays are uploaded whatever the number of lights, so unused slots are zeroed here and
    // `count` tells the shader how many to read.
    float positions[kMaxLights * 4] = {}, directions[kMaxLights * 3] = {}, colors[kMaxLights * 3] = {},
          params[kMaxLights * 2] = {};
    for (engine::Light* light : view.lights) {
        if (count == kMaxLights) break;
        Vector3 p = light->transform().position(), f = light->transform().forward();
        // The kind travels in the w of the light's position: 0 for directional, 1 for point and 2
        // for the rest.
        float kind = light->type == engine::LightType::Directional ? 0.f
                     : light->type == engine::LightType::Point     ? 1.f
                                                                   : 2.f;
        std::copy_n(glm::value_ptr(Vector4(p, kind)), 4, positions + count * 4);
        std::copy_n(glm::value_ptr(f), 3, directions + count * 3);
        Color c = light->color * light->intensity;
        colors[count * 3] = c.r, colors[count * 3 + 1] = c.g, colors[count * 3 + 2] = c.b;
        // A range of 0 is raised to 0.001, so a division by it stays finite.
        params[count * 2] = std::max(light->range, 1e-3f);
        // The cosine of half the cone angle can be compared directly with a dot product of
        // directions. A spot angle of 60 degrees gives cos 30, about 0.866.
        params[count * 2 + 1] = std::cos(light->spotAngle * 0.5f * engine::Math::kDeg2Rad);
        ++count;
    }
    int fogMode = !s.fog                                        ? 0
                  : s.fogMode == engine::FogMode::Linear        ? 1
                  : s.fogMode == engine::FogMode::Exponential   ? 2
                                                                : 3;
    // Draws with these four programs go through ForEachEye, which relies on the values set here
    // when there is a single pass. Sampler 0 matches the texture unit that SetMaterialUniforms
    // binds to.
    for (const GlProgram* program : {&unlit_, &lit_, &unlitInstanced_, &litInstanced_}) {
        glUseProgram(program->id());
        glUniformMatrix4fv((*program)[Uniform::ViewProjection], 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
        glUniform3fv((*program)[Uniform::CameraPosition], 1, glm::value_ptr(pass.position));
        glUniform1i((*program)[Uniform::MainTex], 0);
    }
    Color ambient = s.ambientLight * s.ambientIntensity;
    for (const GlProgram* lit : {&lit_, &litInstanced_}) {
        const GlProgram& p = *lit;
        glUseProgram(p.id());
        glUniform3f(p[Uniform::Ambient], ambient.r, ambient.g, ambient.b);
        glUniform1i(p[Uniform::LightCount], count);
        glUniform4fv(p[Uniform::LightPosition], kMaxLights, positions);
        glUniform3fv(p[Uniform::LightDirection], kMaxLights, directions);
        glUniform3fv(p[Uniform::LightColor], kMaxLights, colors);
        glUniform2fv(p[Uniform::LightParams], kMaxLights, params);
        glUniform1i(p[Uniform::FogMode], fogMode);
        glUniform4f(p[Uniform::FogColor], s.fogColor.r, s.fogColor.g, s.fogColor.b, s.fogColor.a);
        glUniform3f(p[Uniform::FogParams], s.fogDensity, s.fogStartDistance, s.fogEndDistance);
    }
}

void GlRenderBackend::DrawArBackground(const EyePass& pass) {
    // The shared pointer keeps the image alive until it has been drawn, even if the source moves
    // on to another one.
    std::shared_ptr<engine::Texture2D> image = ar::source().image();
    if (!image || image->width() <= 0 || image->height() <= 0) return;
    // Fill the pass's viewport (the view's, or one eye's) keeping the image's aspect: crop what
    // overhangs.
    float viewAspect = static_cast<float>(pass.width) / static_cast<float>(pass.height);
    float imageAspect = static_cast<float>(image->width()) / static_cast<float>(image->height());
    Vector4 st{1, 1, 0, 0};
    // Shrinks the uv range along the side that overhangs and centres it. For a view of aspect 2
    // and an image of 1.5, st.y is 1.5 / 2 = 0.75 and st.w is 0.125, so the middle three quarters
    // of the height show.
    if (imageAspect > viewAspect) st.x = viewAspect / imageAspect, st.z = (1.f - st.x) * 0.5f;
    else st.y = imageAspect / viewAspect, st.w = (1.f - st.y) * 0.5f;
    glUseProgram(unlit_.id());
    // Stretches the unit quad from 0..1 to the -1..1 of clip space. With an identity
    // view-projection it then fills the viewport exactly.
    Matrix4x4 fullScreen = glm::translate(Matrix4x4(1.f), Vector3(-1, -1, 0)) * glm::scale(Matrix4x4(1.f), Vector3(2, 2, 1));
    glUniformMatrix4fv(unlit_[Uniform::ViewProjection], 1, GL_FALSE, glm::value_ptr(Matrix4x4(1.f)));
    glUniformMatrix4fv(unlit_[Uniform::Model], 1, GL_FALSE, glm::value_ptr(fullScreen));
    glUniform4f(unlit_[Uniform::Color], 1, 1, 1, 1);
    glUniform4fv(unlit_[Uniform::MainTexST], 1, glm::value_ptr(st));
    glUniform1f(unlit_[Uniform::Opacity], 1.f);
    glUniform1f(unlit_[Uniform::Cutoff], -1.f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resources_->Texture(image));
    // Like the sky, the camera image must not hide the scene, so it neither reads nor writes
    // depth.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    resources_->DrawUnitQuad();
    glDepthMask(GL_TRUE);
}

void GlRenderBackend::ApplyBlend(int renderQueue) {
    if (IsTransparent(renderQueue)) {
        glEnable(GL_BLEND);
        // Colour is mixed by the source alpha, but the alpha channel builds up coverage instead:
        // 0.5 drawn over 0.5 gives 0.5 + 0.5 x 0.5 = 0.75. Using the colour factors for alpha too
        // would give 0.5 and leave a render texture too transparent.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still tested against depth but don't write it, so one of them
        // can't hide another that is drawn later.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

// Expects `program` to be in use already. It also leaves the `_MainTex` texture bound to unit 0,
// which DrawCall replaces for sprites.
void GlRenderBackend::SetMaterialUniforms(const GlProgram& program, const engine::DrawCall& d,
                                          const std::vector<engine::Light*>& lights, Look look) {
    // Without a material or a colour in the property block the draw is white, which leaves the
    // texture's colours unchanged.
    Color color = d.material || d.renderer->propertyBlock().HasVector("_Color") ? d.GetColor("_Color")
                                                                                : Color::White();
    if (d.renderer->kind() == engine::Renderer::Kind::Sprite) color = color * static_cast<const engine::SpriteRenderer*>(d.renderer)->color;
    glUniform4f(program[Uniform::Color], color.r, color.g, color.b, color.a);
    glUniform1f(program[Uniform::Opacity], FloatOr(d, "_Opacity", 1.f));
    // Alpha testing covers the queues from kAlphaTest up to the last opaque one. Other draws get a
    // cutoff of -1, which lies below any alpha, so no fragment falls under it.
    bool alphaTest = d.renderQueue >= engine::RenderQueue::kAlphaTest && !IsTransparent(d.renderQueue);
    glUniform1f(program[Uniform::Cutoff], alphaTest ? FloatOr(d, "_Cutoff", 0.5f) : -1.f);
    const Vector4 st = d.GetTextureScaleOffset("_MainTex");
    glUniform4fv(program[Uniform::MainTexST], 1, glm::value_ptr(st));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resources_->Texture(d.GetTexture("_MainTex")));
    if (look == Look::Lit) {
        Color e = d.material ? d.GetColor("_EmissionColor") : Color::Black();
        glUniform4f(program[Uniform::EmissionColor], e.r, e.g, e.b, e.a);
        glUniform1f(program[Uniform::Glossiness], FloatOr(d, "_Glossiness", 0.f));
        // Bit i stands for the view's light i, as SetViewUniforms uploads them.
        unsigned layer = static_cast<unsigned>(d.renderer->sceneObject()->layer());
        // If a view has two lights and just the second one's cullingMask includes this object's
        // layer, the result is 2, binary 10.
        int mask = 0;
        const std::size_t count = std::min(lights.size(), static_cast<std::size_t>(kMaxLights));
        for (std::size_t i = 0; i < count; ++i)
            if ((lights[i]->cullingMask >> layer) & 1u) mask |= 1 << i;
        glUniform1i(program[Uniform::LightMask], mask);
    }
}

// Meshes are tested by their bounds as uploaded; sprites and lines, a few vertices each, count
// as seen by every pass.
void GlRenderBackend::CullDraws(const engine::CameraView& view) {
    frusta_.clear();
    for (const EyePass& pass : passes_) frusta_.emplace_back(pass.viewProjection);
    // One bit per pass: two passes give (1 << 2) - 1 = 3, and a single pass gives 1.
    const auto every = static_cast<std::uint8_t>((1u << passes_.size()) - 1u);
    seenBy_.clear();
    for (const engine::DrawCall& d : view.draws) {
        std::uint8_t seen = every;
        if (d.mesh && culling_) {
            seen = 0;
            // A mesh without buffers keeps 0, the same as one outside every frustum, and
            // OrderDraws then leaves it out.
            if (const GlResourceCache::MeshBuffers* buffers = resources_->Mesh(d.mesh)) {
                const engine::Bounds world = engine::TransformBounds(buffers->bounds, d.localToWorld);
                for (std::size_t i = 0; i < frusta_.size(); ++i)
                    if (frusta_[i].Intersects(world)) seen = static_cast<std::uint8_t>(seen | (1u << i));
            }
        }
        // Unseen draws get an entry too, so at this point index i means the same draw here and in
        // view.draws.
        seenBy_.push_back(seen);
    }
}

// Turns the visible draws into an order with few state changes and long instance runs. Sorting
// stays within neighbours of equal render queue, so the queues keep the order they came in, and
// transparent draws aren't moved because blending depends on their order.
void GlRenderBackend::OrderDraws(const engine::CameraView& view) {
    order_.clear();
    meshes_.clear();
    for (std::size_t i = 0; i < view.draws.size(); ++i)
        if (seenBy_[i]) order_.push_back(&view.draws[i]);
    // Opaque runs of one queue: by program, then material, then mesh, keeping front to back
    // within each group.
    for (std::size_t begin = 0; begin < order_.size();) {
        std::size_t end = begin + 1;
        while (end < order_.size() && order_[end]->renderQueue == order_[begin]->renderQueue) ++end;
        if (!IsTransparent(order_[begin]->renderQueue))
            std::stable_sort(order_.begin() + static_cast<std::ptrdiff_t>(begin), order_.begin() + static_cast<std::ptrdiff_t>(end),
                             [](const engine::DrawCall* a, const engine::DrawCall* b) {
                                 const LookKind la = LookOf(*a), lb = LookOf(*b);
                                 if (la != lb) return la < lb;
                                 // The order of addresses has no meaning in itself; it just brings
                                 // draws with the same material together. The stable sort keeps
                                 // their incoming order within each group.
                                 return a->material < b->material;
                             });
        begin = end;
    }
    // Filled after the first sort, since order_ and meshes_ must match index by index.
    for (const engine::DrawCall* d : order_) meshes_.push_back(d->mesh);
    // Within one material, the same mesh next to itself.
    for (std::size_t begin = 0; begin < order_.size();) {
        std::size_t end = begin + 1;
        while (end < order_.size() && order_[end]->renderQueue == order_[begin]->renderQueue &&
               order_[end]->material == order_[begin]->material && LookOf(*order_[end]) == LookOf(*order_[begin]))
            ++end;
        // One or two draws need no sorting by mesh, because two equal meshes are already
        // neighbours.
        if (!IsTransparent(order_[begin]->renderQueue) && end - begin > 2) {
            std::vector<std::size_t> index(end - begin);
            for (std::size_t i = 0; i < index.size(); ++i) index[i] = begin + i;
            // Sorts positions rather than draws, so one result can rearrange both lists. For
            // meshes B, A, B at positions 4, 5 and 6, with A at the lower address, the index
            // becomes 5, 4, 6 and the two Bs end up together.
            std::stable_sort(index.begin(), index.end(),
                             [this](std::size_t a, std::size_t b) { return meshes_[a].get() < meshes_[b].get(); });
            // Collected in temporary lists first, because writing straight into order_ would
            // overwrite entries that are still to be read.
            std::vector<const engine::DrawCall*> draws;
            std::vector<std::shared_ptr<engine::Mesh>> meshes;
            for (std::size_t i : index) draws.push_back(order_[i]), meshes.push_back(meshes_[i]);
            std::copy(draws.begin(), draws.end(), order_.begin() + static_cast<std::ptrdiff_t>(begin));
            std::move(meshes.begin(), meshes.end(), meshes_.begin() + static_cast<std::ptrdiff_t>(begin));
        }
        begin = end;
    }
    seenScratch_.clear();
    // seenBy_ still follows view.draws here, and the pointer difference recovers a draw's original
    // index. If order_ holds draws 2 and 0, the new list is seenBy_[2], seenBy_[0].
    for (const engine::DrawCall* d : order_) seenScratch_.push_back(seenBy_[static_cast<std::size_t>(d - view.draws.data())]);
    // From here on seenBy_ is indexed like order_. Swapping lets both vectors keep their storage
    // for the next view.
    std::swap(seenBy_, seenScratch_);
}

// Counts how many draws from `first` onwards can share one instanced call. OrderDraws has put
// likely partners side by side, so the count ends at the first draw that differs.
std::size_t GlRenderBackend::InstanceRun(std::size_t first) const {
    const engine::DrawCall& a = *order_[first];
    const engine::Mesh* mesh = meshes_[first].get();
    // An instance carries just its two matrices. Property blocks hold values for a single object
    // and video needs its own uv per eye, so neither can share a call; sprites and lines have no
    // mesh to repeat.
    if (!mesh || a.renderer->HasPropertyBlock() || LookOf(a) == LookKind::Video) return 1;
    // The light mask is one uniform worked out from the layer, so instances on different layers
    // would be lit by the wrong lights.
    const int layer = a.renderer->sceneObject()->layer();
    std::size_t n = 1;
    while (first + n < order_.size()) {
        const engine::DrawCall& b = *order_[first + n];
        if (meshes_[first + n].get() != mesh || b.material != a.material || b.renderQueue != a.renderQueue ||
            b.renderer->HasPropertyBlock() || b.renderer->sceneObject()->layer() != layer)
            break;
        ++n;
    }
    return n;
}

void GlRenderBackend::DrawInstanced(std::size_t first, std::size_t count, const std::vector<engine::Light*>& lights) {
    // The first draw stands for the run in every uniform, which works because InstanceRun required
    // the same material, queue and layer.
    const engine::DrawCall& d = *order_[first];
    const Look look = LookOf(d) == LookKind::Lit ? Look::Lit : Look::Unlit;
    const GlProgram& program = look == Look::Lit ? litInstanced_ : unlitInstanced_;
    const std::shared_ptr<engine::Mesh>& mesh = meshes_[first];
    const GlResourceCache::MeshBuffers* buffers = resources_->Mesh(mesh);
    if (!buffers) return;
    glUseProgram(program.id());
    SetMaterialUniforms(program, d, lights, look);
    ApplyBlend(d.renderQueue);

    // The instances one eye sees, in order; when every instance is seen by the same eyes, one
    // upload serves them all.
    std::uint8_t seenByAny = 0;
    // For visibility bits 3, 3 and 1, seenByAny is 3 and sameEyes turns false. The data is then
    // uploaded once per eye: three instances for the first pass and two for the second.
    bool sameEyes = true;
    for (std::size_t i = first; i < first + count; ++i) {
        seenByAny = static_cast<std::uint8_t>(seenByAny | seenBy_[i]);
        sameEyes = sameEyes && seenBy_[i] == seenBy_[first];
    }
    // The vertex array records the attribute setup below together with the buffer bound at that
    // moment, so both binds must come first.
    glBindVertexArray(buffers->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto upload = [&](std::uint8_t eyes) {
        instanceData_.clear();
        for (std::size_t i = first; i < first + count; ++i) {
            if (!(seenBy_[i] & eyes)) continue;
            const Matrix4x4& model = order_[i]->localToWorld;
            // The inverse transpose keeps normals at right angles to the surface under uneven
            // scale: scaling x by 2 scales the normal's x by 0.5.
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
            instanceData_.insert(instanceData_.end(), glm::value_ptr(model), glm::value_ptr(model) + 16);
            instanceData_.insert(instanceData_.end(), glm::value_ptr(normalMatrix), glm::value_ptr(normalMatrix) + 9);
        }
        // Replaces the buffer's whole store, so a second upload for the other eye doesn't disturb
        // the draw already issued for the first.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
                     GL_STREAM_DRAW);
        // Each instance adds 25 floats, so 75 floats mean 3 instances.
        return static_cast<GLsizei>(instanceData_.size() / kInstanceFloats);
    };
    GLsizei instances = sameEyes ? upload(seenByAny) : 0;
    // 25 floats of 4 bytes make 100 bytes from one instance to the next.
    constexpr GLsizei kStride = kInstanceFloats * sizeof(float);
    // A matrix attribute takes one location per column: the model matrix uses 4 to 7, with columns
    // 16 bytes apart. The divisor of 1 moves on once per instance instead of once per vertex.
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(4 + c);
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(std::uintptr_t{c} * 16));
        glVertexAttribDivisor(4 + c, 1);
    }
    // The normal matrix follows the 64 bytes of the model matrix, at locations 8 to 10 with
    // columns 12 bytes apart.
    for (GLuint c = 0; c < 3; ++c) {
        glEnableVertexAttribArray(8 + c);
        glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(64 + std::uintptr_t{c} * 12));
        glVertexAttribDivisor(8 + c, 1);
    }
    glEnable(GL_CULL_FACE);
    // A mesh without one normal per vertex gets a constant normal, and the next line does the same
    // with white for colours. These constants belong to the context and not to the vertex array,
    // so they are set again for each draw.
    if (mesh->normals.size() != mesh->vertices.size()) glVertexAttrib3f(1, 0, 0, -1);
    if (mesh->colors.size() != mesh->vertices.size()) glVertexAttrib4f(3, 1, 1, 1, 1);
    ForEachEye(program, seenByAny, [&](const EyePass&, std::size_t eye) {
        if (!sameEyes) instances = upload(static_cast<std::uint8_t>(1u << eye));
        glDrawElementsInstanced(GL_TRIANGLES, buffers->indexCount, GL_UNSIGNED_INT, nullptr, instances);
        ++stats_.drawCalls;
    });
    // The vertex array belongs to the mesh and DrawCall uses it too, so the instance attributes
    // are switched off again and don't linger in later plain draws.
    for (GLuint a = 4; a <= 10; ++a) glDisableVertexAttribArray(a);
}

void GlRenderBackend::DrawCall(std::size_t index, const std::vector<engine::Light*>& lights, const Vector3& viewPosition) {
    const engine::DrawCall& d = *order_[index];
    const std::shared_ptr<engine::Mesh>& mesh = meshes_[index];
    const std::uint8_t seenBy = seenBy_[index];
    const LookKind kind = LookOf(d);
    const Look look = kind == LookKind::Video ? Look::Video : kind == LookKind::Lit ? Look::Lit : Look::Unlit;
    // Video is drawn with the unlit program; what sets it apart is the uv region chosen per eye
    // further down.
    const GlProgram& program = look == Look::Lit ? lit_ : unlit_;
    glUseProgram(program.id());
    SetMaterialUniforms(program, d, lights, look);
    ApplyBlend(d.renderQueue);

    Matrix4x4 model = d.localToWorld;
    if (mesh) {
        const GlResourceCache::MeshBuffers* buffers = resources_->Mesh(mesh);
        if (!buffers) return;
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(program[Uniform::Model], 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(program[Uniform::NormalMatrix], 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glEnable(GL_CULL_FACE);
        glBindVertexArray(buffers->vao);
        if (mesh->normals.size() != mesh->vertices.size()) glVertexAttrib3f(1, 0, 0, -1);
        if (mesh->colors.size() != mesh->vertices.size()) glVertexAttrib4f(3, 1, 1, 1, 1);
        const Vector4 st = look == Look::Video ? d.GetTextureScaleOffset("_MainTex") : Vector4(0);
        const int packing = look == Look::Video ? static_cast<int>(FloatOr(d, "_StereoPacking", 0.f)) : 0;
        ForEachEye(program, seenBy, [&](const EyePass& pass, std::size_t) {
            if (packing != 0) {  // each eye its part of the packed image
                // Uses the pass's eye and not its position in passes_, because a view for the
                // right eye alone has its pass at position 0.
                const Vector4 r = PackingRegion(packing, pass.eye);
                // Applies the material's scale and offset first and the eye's region second. For a
                // mirrored st of x = -1, z = 1 and the right eye of a left-right image, x becomes
                // -0.5 and z becomes 1 x 0.5 + 0.5 = 1, so u runs from 1 down to 0.5, inside that
                // eye's half.
                const Vector4 eyeST{st.x * r.x, st.y * r.y, st.z * r.x + r.z, st.w * r.y + r.w};
                glUniform4fv(program[Uniform::MainTexST], 1, glm::value_ptr(eyeST));
            }
            glDrawElements(GL_TRIANGLES, buffers->indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats_.drawCalls;
        });
        return;
    }
    // Sprites and lines are flat and should show from both sides, so back faces are kept.
    glDisable(GL_CULL_FACE);
    if (d.renderer->kind() == engine::Renderer::Kind::Sprite) {
        const auto* sprite = static_cast<const engine::SpriteRenderer*>(d.renderer);
        const engine::Sprite& s = *sprite->sprite;
        engine::Vector2 size = sprite->size();
        float tw = static_cast<float>(std::max(s.texture->width(), 1)),
              th = static_cast<float>(std::max(s.texture->height(), 1));
        // Turns the sprite's pixel rectangle into uv scale and offset. A rectangle at x = 64, 32
        // wide, in a texture 256 wide gives a scale of 0.125 and an offset of 0.25.
        Vector4 st{s.rect.width / tw, s.rect.height / th, s.rect.x / tw, s.rect.y / th};
        // Starts at the far edge and runs backwards: a scale of 0.125 with offset 0.25 becomes
        // -0.125 with offset 0.375, the same texels mirrored.
        if (sprite->flipX) st.z += st.x, st.x = -st.x;
        if (sprite->flipY) st.w += st.y, st.y = -st.y;
        // The pivot is a fraction of the size and ends up on the object's origin. With pivot 0.5,
        // 0.5 and size 2 by 1 the quad spans -1 to 1 and -0.5 to 0.5.
        model = model * glm::translate(Matrix4x4(1.f), Vector3(-s.pivot.x * size.x, -s.pivot.y * size.y, 0)) *
                glm::scale(Matrix4x4(1.f), Vector3(size.x, size.y, 1));
        glUniformMatrix4fv(program[Uniform::Model], 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(program[Uniform::NormalMatrix], 1, GL_FALSE, glm::value_ptr(glm::mat3(1.f)));
        // Must come after SetMaterialUniforms, which filled this uniform and the texture binding
        // from `_MainTex`; a sprite uses its own rectangle and texture instead.
        glUniform4fv(program[Uniform::MainTexST], 1, glm::value_ptr(st));
        glBindTexture(GL_TEXTURE_2D, resources_->Texture(s.texture));
        ForEachEye(program, seenBy, [&](const EyePass&, std::size_t) {
            resources_->DrawUnitQuad();
            ++stats_.drawCalls;
        });
        return;
    }
    if (d.renderer->kind() == engine::Renderer::Kind::Line) {
        const auto* line = static_cast<const engine::LineRenderer*>(d.renderer);
        std::vector<Vector3> points = line->WorldPositions();
        // Repeating the first point closes the outline; two points or fewer enclose nothing and
        // stay open.
        if (line->loop && points.size() > 2) points.push_back(points.front());
        lineVertices_.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Runs from 0 to 1 by point number and not by distance: five points give 0, 0.25, 0.5,
            // 0.75 and 1 however unevenly they are spaced.
            float t = points.size() > 1 ? static_cast<float>(i) / static_cast<float>(points.size() - 1) : 0.f;
            Vector3 along = i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1];
            // At right angles to both the line and the direction to the camera, so the ribbon
            // turns its flat side to the viewer. Half the width goes to either side of the point.
            Vector3 side = engine::Math::Normalized(glm::cross(along, viewPosition - points[i])) * (line->WidthAt(t) * 0.5f);
            Color c = line->ColorAt(t);
            Vector3 a = points[i] - side, b = points[i] + side;
            lineVertices_.push_back({{a.x, a.y, a.z}, {t, 0}, {c.r, c.g, c.b, c.a}});
            lineVertices_.push_back({{b.x, b.y, b.z}, {t, 1}, {c.r, c.g, c.b, c.a}});
        }
        // The points are already in world space, so the model matrix is the identity.
        glUniformMatrix4fv(program[Uniform::Model], 1, GL_FALSE, glm::value_ptr(Matrix4x4(1.f)));
        // Uploaded once before the loop over the eyes, which then draw the same strip.
        resources_->UploadStream(lineVertices_.data(), lineVertices_.size());
        ForEachEye(program, seenBy, [&](const EyePass&, std::size_t) {
            resources_->DrawStreamRange(0, lineVertices_.size(), GL_TRIANGLE_STRIP);
            ++stats_.drawCalls;
        });
    }
}

// Each eye sees the middle of the overlays' screen at its own size, through the lens like the
// scene: what sits in the centre of the layout (prompts, the reticle, fades) is in both eyes.
void GlRenderBackend::DrawOverlaysInEachEye() {
    glBindFramebuffer(GL_FRAMEBUFFER, eyeImage_.id());
    glEnable(GL_SCISSOR_TEST);
    const int half = screenWidth_ / 2;
    // Centres a window half a screen wide on the layout: with a screen width of 1920, half is 960
    // and left is 480, so both eyes show 480 to 1440.
    const float left = static_cast<float>(screenWidth_ - half) * 0.5f;
    const Matrix4x4 middle = glm::orthoLH_NO(left, left + static_cast<float>(half), 0.f, static_cast<float>(screenHeight_), -100000.f,
                                             100000.f);
    // Both eyes use the same projection and differ in their viewport alone. With an odd screen
    // width the right eye takes the extra pixel column.
    const InterfaceView eyes[] = {{middle, 0, 0, half, screenHeight_}, {middle, half, 0, screenWidth_ - half, screenHeight_}};
    interface_->DrawOverlays(eyes, InterfaceRenderer::Overlays::InEachEye);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderBackend::DistortToScreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(distortion_.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, eyeImage_.colorTexture());
    glUniform1i(distortion_[Uniform::MainTex], 0);
    const vr::ViewerProfile& profile = vr::profile();
    int half = screenWidth_ / 2;
    float aspect = static_cast<float>(half) / static_cast<float>(screenHeight_);
    for (int eye = 0; eye < 2; ++eye) {
        glViewport(eye * half, 0, eye == 0 ? half : screenWidth_ - half, screenHeight_);
        glUniform3f(distortion_[Uniform::Distortion], profile.k1, profile.k2, aspect);
        // Selects the half of the eye image to sample: u from 0 to 0.5 for the left eye and from
        // 0.5 to 1 for the right.
        glUniform4f(distortion_[Uniform::SourceRect], eye * 0.5f, 0.f, 0.5f, 1.f);
        resources_->DrawFullScreenTriangle();
    }
    glEnable(GL_SCISSOR_TEST);
    // A scissored clear draws the line between the eyes without any geometry. At a width of 1920
    // it fills columns 959 and 960; the max keeps the start at 0 on a screen one pixel wide.
    glScissor(std::max(half - 1, 0), 0, 2, screenHeight_);
    glClearColor(kSplitLineColor.r, kSplitLineColor.g, kSplitLineColor.b, kSplitLineColor.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // The loop left the viewport on the right eye's half, so it is widened again for the overlays
    // that follow.
    glViewport(0, 0, screenWidth_, screenHeight_);
}

void GlRenderBackend::EndFrame() {
    {
        // Lives in its own block so that the time is added to stats_ before the copy to lastStats_
        // below.
        Stopwatch watch(stats_.submitMilliseconds);
        if (stereo_) {
            DrawOverlaysInEachEye();
            DistortToScreen();  // leaves the screen bound
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
        }
        const InterfaceView whole = InterfaceRenderer::OverlayView(screenWidth_, screenHeight_);
        // In stereo the other overlays went into the eye image before the warp, so what remains is
        // drawn on top of the finished screen and isn't bent by the lens correction.
        interface_->DrawOverlays({&whole, 1}, stereo_ ? InterfaceRenderer::Overlays::SpanningBothEyes : InterfaceRenderer::Overlays::All);
        stats_.drawCalls += interface_->TakeDrawCalls();
        // Leaves no vertex array bound, so a later index buffer bind can't change a mesh's setup.
        glBindVertexArray(0);
    }
    // Keeps the finished frame's numbers readable while BeginFrame resets stats_ and starts
    // counting anew.
    lastStats_ = stats_;
}

// Blocks until GL has completed the commands issued so far, whereas submitMilliseconds measures
// the time spent on the CPU.
void GlRenderBackend::Finish() { glFinish(); }

// Copies the screen as it stands, so in stereo the warped picture is there only after EndFrame. GL
// returns the bottom row first.
bool GlRenderBackend::ReadScreen(engine::Texture2D& image) {
    if (image.width() != screenWidth_ || image.height() != screenHeight_) image.Resize(screenWidth_, screenHeight_);
    glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
    // Rows are written back to back with no padding between them.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, screenWidth_, screenHeight_, GL_RGBA, GL_UNSIGNED_BYTE, image.MutablePixels().data());
    return glGetError() == GL_NO_ERROR;
}

bool GlRenderBackend::ReadRenderTexture(const engine::RenderTexture& target, engine::Texture2D& image) {
    auto it = renderTargets_.find(target.id());
    // Fails for a render texture that no view has drawn to yet, since DrawView is what creates the
    // entry.
    if (it == renderTargets_.end() || !it->second->id()) return false;
    GlFramebuffer& fb = *it->second;
    if (image.width() != fb.width() || image.height() != fb.height()) image.Resize(fb.width(), fb.height());
    glBindFramebuffer(GL_FRAMEBUFFER, fb.id());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, fb.width(), fb.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.MutablePixels().data());
    // Puts the screen back as the bound framebuffer, so reading a texture doesn't redirect later
    // drawing into it.
    glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
    return glGetError() == GL_NO_ERROR;
}

void GlRenderBackend::ReleaseRenderTexture(const engine::RenderTexture& target) {
    // Removing the entry destroys its GlFramebuffer, and an unknown id does nothing. If a later
    // view uses the same target, DrawView makes a new one.
    renderTargets_.erase(target.id());
}

}  // namespace host
