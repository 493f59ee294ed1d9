/*
 * Sizes a sprite within its rectangle: SetNativeSize fits the rectangle to the sprite,
 * GetDrawingRect the sprite to the rectangle.
 */
#include "platform/engine/ui/Image.h"

#include "platform/engine/ui/InterfaceRect.h"

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount_ = Math::Clamp01(amount); }

void Image::LoadSprite(std::string_view path) { sprite = Sprite::Load(path); }

void Image::SetNativeSize() {
    if (!sprite) return;
    InterfaceRect* r = rectTransform();
    // The part of the size that doesn't come from sizeDelta. With size 300 and delta 100 it is
    // 200, so a 128 pixel sprite needs a delta of -72.
    Vector2 span = r->size() - r->sizeDelta();
    r->SetSizeDelta(sprite->rect.size() - span);
}

Rect Image::GetDrawingRect() const {
    Rect full = rectTransform()->rect();
    if (!preserveAspect || !sprite || sprite->rect.height <= 0 || full.height <= 0) return full;
    float spriteAspect = sprite->rect.width / sprite->rect.height;
    float rectAspect = full.width / full.height;
    // In a 100x100 rectangle, aspect 2 gives 100x50 and aspect 0.5 gives 50x100.
    Vector2 size = spriteAspect > rectAspect ? Vector2(full.width, full.width / spriteAspect)
                                             : Vector2(full.height * spriteAspect, full.height);
    Vector2 centre = full.center();
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

}  // namespace engine
