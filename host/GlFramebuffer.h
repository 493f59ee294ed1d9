#pragma once
// An off-screen colour (RGBA8, sampleable) and depth target: the headless screen, render
// textures and the stereo eye image.
#include <GLES3/gl3.h>

namespace host {

class GlFramebuffer {
public:
    GlFramebuffer() = default;
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    // (Re)allocates when the size changes; false when the driver refuses the target.
    bool Resize(int width, int height, bool withDepth = true);
    GLuint id() const { return framebuffer_; }
    GLuint colorTexture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();

    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace host
