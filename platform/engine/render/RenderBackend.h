#pragma once
// The seam between the rendering model and whatever puts pixels somewhere. The render step
// hands the backend each camera's view once a frame, screen-targeted cameras last; a
// backend that draws (the OpenGL ES one) also answers read-backs of the screen and of render
// targets. Images are RGBA, 8 bits a channel, row 0 at the bottom.
namespace engine {

struct CameraView;
class RenderTexture;
class Texture2D;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Whether read-backs return what was drawn (false for the null backend).
    virtual bool drawsPixels() const = 0;

    // Around each frame's views; the screen size may change between frames.
    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    virtual void DrawView(const CameraView& view) = 0;
    virtual void EndFrame() = 0;

    // Fills `image` (already sized to the screen) with the screen as last drawn; false when
    // there is nothing to read.
    virtual bool ReadScreen(Texture2D& image) = 0;
    // Fills `image` (already sized to the target) with the target's pixels; false likewise.
    virtual bool ReadRenderTexture(const RenderTexture& target, Texture2D& image) = 0;
    // The target is going away: drop whatever was kept for it.
    virtual void ReleaseRenderTexture(const RenderTexture& target) = 0;
};

}  // namespace engine
