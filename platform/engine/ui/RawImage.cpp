/*
 * Loads the image's texture and fits the rectangle to its pixels.
 */
#include "platform/engine/ui/RawImage.h"

#include "platform/engine/ui/InterfaceRect.h"

namespace engine {

void RawImage::LoadTexture(std::string_view path) {
    texture = Texture2D::Load(path);
}

void RawImage::SetNativeSize() {
    if (!texture) return;
    InterfaceRect* r = rectTransform();
    Vector2 pixels(texture->width() * uvRect.width, texture->height() * uvRect.height);
    // Size minus size delta is the anchors' span: at 300 wide with a delta of 100 the span is 200,
    // so 256 pixels need a delta of 56.
    r->SetSizeDelta(pixels - (r->size() - r->sizeDelta()));
}

}  // namespace engine
