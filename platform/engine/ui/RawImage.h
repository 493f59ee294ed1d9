#pragma once
// A texture drawn into the rectangle through a normalised region of it (video frames,
// render targets, camera images).
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Graphic.h"

#include <memory>

namespace engine {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};

    // Loads the texture from a file; a missing file leaves no texture and logs an error.
    void LoadTexture(std::string_view path);
    // Sizes the rectangle to the texture's pixels covered by uvRect (nothing without one).
    void SetNativeSize();
};

}  // namespace engine
