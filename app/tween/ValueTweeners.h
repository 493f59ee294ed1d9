#pragma once
// The value classes the property tweeners derive from: one per tweened type.
#include "app/tween/Tweener.h"

namespace app {

class FloatTweener : public Tweener<float> {};

class Vector2Tweener : public Tweener<engine::Vector2> {};

class Vector3Tweener : public Tweener<engine::Vector3> {};

// Interpolates from the current `from` and `to` on every frame rather than from the amount
// computed at the start.
class ColorTweener : public Tweener<engine::Color> {
protected:
    void OnTweenUpdate() override;
};

}  // namespace app
