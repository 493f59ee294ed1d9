/*
 * Fits the current video frame into the parent rectangle, repeated after each frame so that a new
 * texture or a resized parent is picked up.
 */
#include "app/video/VideoImage.h"

#include "platform/engine/ui/InterfaceRect.h"

#include <algorithm>

namespace app {

void VideoImage::OnCreate() {
    if (!image) image = GetComponent<engine::RawImage>();
}

void VideoImage::OnAfterFrame() {
    if (!mediaPlayer || !image) return;
    image->texture = mediaPlayer->texture();
    engine::InterfaceRect* rect = engine::InterfaceRect::Of(image->sceneObject());
    engine::InterfaceRect* parent = rect->parentRect();
    if (!image->texture || !parent || image->texture->height() <= 0) return;
    const engine::Vector2 room = parent->size();
    const float aspect = static_cast<float>(image->texture->width()) / static_cast<float>(image->texture->height());
    // The tighter limit wins: in a room of 1000 by 500, a 16:9 video gets width min(1000, 889) and
    // height 500.
    const float width = std::min(room.x, room.y * aspect);
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta({width, width / aspect});
}

}  // namespace app
