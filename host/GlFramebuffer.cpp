/*
 * Owns an off-screen framebuffer with a colour texture and an optional depth buffer. Resize builds
 * it and rebuilds it when the size changes; Release returns it to the empty state, in which all
 * names and sizes are 0. Both need the GL context to be current.
 */
#include "host/GlFramebuffer.h"

namespace host {

GlFramebuffer::~GlFramebuffer() { Release(); }

void GlFramebuffer::Release() {
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (color_) glDeleteTextures(1, &color_);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool GlFramebuffer::Resize(int width, int height, bool withDepth) {
    // Asking again for the same size keeps the existing attachments and binds nothing.
    if (framebuffer_ && width == width_ && height == height_) return true;
    Release();
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    // Storage made this way has a fixed size, so a new size needs a new texture.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Releasing clears the size too, so the next call tries again instead of returning early.
    if (!complete) Release();
    return complete;
}

}  // namespace host
