/*
 * Gives each render target its size and id, and goes through the current backend to read or
 * release it.
 */
#include "platform/engine/render/RenderTexture.h"

#include "platform/engine/render/RenderBackend.h"
#include "platform/engine/render/RenderWorld.h"

#include <algorithm>

namespace engine {
namespace {
std::uint64_t g_nextId = 1;
}

RenderTexture::RenderTexture(int width, int height, int depthBits, std::string name)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      depthBits_(depthBits),
      name_(std::move(name)),
      id_(g_nextId++) {}

RenderTexture::~RenderTexture() {
    // Runs while the id is still readable, so the backend can find what it kept under it.
    detail::World().backend->ReleaseRenderTexture(*this);
}

std::shared_ptr<Texture2D> RenderTexture::ReadPixels() const {
    auto image = std::make_shared<Texture2D>(width_, height_, name_);
    // The result is ignored: on false the caller still gets an image of the target's size.
    detail::World().backend->ReadRenderTexture(*this, *image);
    return image;
}

}  // namespace engine
