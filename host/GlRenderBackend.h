#pragma once
// The OpenGL ES 3.0 backend of the rendering model. Each camera view is cleared and drawn
// in its viewport: mesh, sprite and line renderers with a small set of programs chosen by
// the material's shader name, the AR camera image behind the AR camera, and the interface
// canvases that camera shows. With stereo on, screen cameras draw once per eye into an eye
// image that the lens-distortion pass spreads over the two halves of the screen, split by a
// line. Both eyes come from one walk of a view's draws: each draw's state is set once and the
// draw issued per eye with that eye's viewport and matrices. Every pass (the view, or each eye)
// leaves out the meshes whose bounds lie outside its frustum. Overlay canvases go on top at the
// end of the frame (in stereo into each eye, before the lens pass). Cameras that clear to the
// skybox get the scene's sky gradient when it has one.
//
// Opaque draws of one queue are grouped by program, material and mesh (depth testing makes
// their order free), and a run of one mesh with one material becomes a single instanced draw.
// Transparent draws keep their back-to-front order; neighbours in it that share mesh and
// material are one instanced draw too, its instances in that order.
//
// The screen is the current context's default framebuffer (a window), or an off-screen
// framebuffer the backend keeps at the screen's size (headless).
#include "host/GlFramebuffer.h"
#include "host/GlProgram.h"
#include "host/GlResourceCache.h"
#include "host/InterfaceRenderer.h"
#include "platform/engine/render/CameraView.h"
#include "platform/engine/render/Frustum.h"
#include "platform/engine/render/RenderBackend.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host {

enum class ScreenTarget { DefaultFramebuffer, Offscreen };

// What the last frame cost on the CPU side, for the frame-time read-out.
struct RenderStats {
    int views = 0;
    int drawCalls = 0;
    double submitMilliseconds = 0;  // time spent in the backend's calls this frame
};

class GlRenderBackend : public engine::RenderBackend {
public:
    // Builds the programs in the current GL context; none, with the reason, when it cannot.
    static std::unique_ptr<GlRenderBackend> Create(ScreenTarget screen, std::string& error);
    ~GlRenderBackend() override;

    bool drawsPixels() const override { return true; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void DrawView(const engine::CameraView& view) override;
    void EndFrame() override;
    bool ReadScreen(engine::Texture2D& image) override;
    bool ReadRenderTexture(const engine::RenderTexture& target, engine::Texture2D& image) override;
    void ReleaseRenderTexture(const engine::RenderTexture& target) override;

    const RenderStats& lastFrameStats() const { return lastStats_; }
    // Whether runs of one mesh and material draw as one instanced call (on by default).
    void SetInstancing(bool on) { instancing_ = on; }
    // Whether each pass leaves out the meshes outside its frustum (on by default).
    void SetCulling(bool on) { culling_ = on; }
    // Waits until the GL has carried out everything submitted.
    void Finish();

private:
    enum class Look { Unlit, Lit, Video };
    struct EyePass {
        engine::Matrix4x4 view{1.f}, projection{1.f}, viewProjection{1.f};
        engine::Vector3 position{0};
        GLint x = 0, y = 0;  // the viewport in pixels of the bound target
        GLsizei width = 0, height = 0;
        int eye = 0;  // 0 left (or mono), 1 right
    };

    explicit GlRenderBackend(ScreenTarget screen) : screen_(screen) {}
    bool Build(std::string& error);

    GLuint ScreenFramebuffer() const;
    static EyePass MakePass(const engine::Matrix4x4& view, const engine::Matrix4x4& projection, const engine::Rect& viewport,
                            int eye);
    // Draws the view into every pass of passes_.
    void DrawPasses(const engine::CameraView& view);
    static void ApplyViewport(const EyePass& pass);
    // Runs `draw(pass, index)` once per pass whose bit is set in `seenBy`; with several passes,
    // first sets that eye's viewport and `program`'s view matrices.
    template <typename Draw>
    void ForEachEye(const GlProgram& program, std::uint8_t seenBy, Draw&& draw);
    void Clear(const engine::CameraView& view, const EyePass& pass);
    void DrawSky(const engine::CameraView& view, const EyePass& pass);
    // Fills seenBy_ with the passes that see each of the view's draws.
    void CullDraws(const engine::CameraView& view);
    // Fills order_ with the view's seen draws in drawing order, meshes_ with each one's mesh
    // and seenBy_ with its passes.
    void OrderDraws(const engine::CameraView& view);
    // How many draws from order_[first] on can share one instanced draw.
    std::size_t InstanceRun(std::size_t first) const;
    void DrawInstanced(std::size_t first, std::size_t count, const std::vector<engine::Light*>& lights);
    // Lights and fog for every program, and the first pass's matrices.
    void SetViewUniforms(const engine::CameraView& view, const EyePass& pass);
    void DrawArBackground(const EyePass& pass);
    // Draws order_[index] for the passes that see it. `lights` are the view's, in the order
    // SetViewUniforms uploaded them; `viewPosition` is the camera's, which lines face.
    void DrawCall(std::size_t index, const std::vector<engine::Light*>& lights, const engine::Vector3& viewPosition);
    void SetMaterialUniforms(const GlProgram& program, const engine::DrawCall& draw,
                             const std::vector<engine::Light*>& lights, Look look);
    void ApplyBlend(int renderQueue);
    void DrawOverlaysInEachEye();
    void DistortToScreen();

    ScreenTarget screen_;
    GlProgram unlit_, lit_, unlitInstanced_, litInstanced_, sky_, shape_, distortion_;
    std::unique_ptr<GlResourceCache> resources_;
    std::unique_ptr<InterfaceRenderer> interface_;
    GlFramebuffer offscreenScreen_, eyeImage_;
    std::map<std::uint64_t, std::unique_ptr<GlFramebuffer>> renderTargets_;
    std::vector<engine::Camera*> arCameras_;
    std::vector<EyePass> passes_;  // of the view being drawn
    std::vector<StreamVertex> lineVertices_;
    std::vector<engine::Frustum> frusta_;  // parallel to passes_
    std::vector<const engine::DrawCall*> order_;
    std::vector<std::shared_ptr<engine::Mesh>> meshes_;  // parallel to order_; none for sprites and lines
    // Bit i set when passes_[i] sees the draw: one per view draw after CullDraws, then parallel
    // to order_.
    std::vector<std::uint8_t> seenBy_, seenScratch_;
    std::vector<float> instanceData_;
    GLuint instanceBuffer_ = 0;
    bool instancing_ = true;
    bool culling_ = true;
    int screenWidth_ = 0, screenHeight_ = 0;
    bool stereo_ = false;
    std::uint64_t frames_ = 0;
    RenderStats stats_, lastStats_;
};

}  // namespace host
