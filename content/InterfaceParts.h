#pragma once
// Small builders for the scenes' interface: panels, labels and generated sprites.
#include "platform/engine.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

#include <memory>
#include <string>

namespace content {

// An image of `size` at `position` (anchored at the parent's centre).
engine::Image* MakePanel(engine::SceneObject* parent, const std::string& name, engine::Vector2 position,
                         engine::Vector2 size);
// A centred label filling its parent, not hit by pointers.
engine::Text* MakeLabel(engine::SceneObject* parent, const std::string& text, int fontSize = 20);
// A white ring with soft edges, `thickness` a fraction of the radius: the reticle and the
// dwell rings (filled radially).
std::shared_ptr<engine::Sprite> RingSprite(int size, float thickness);

}  // namespace content
