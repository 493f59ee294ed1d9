/*
 * Writes a colour to a graphic's tint, at once or through a tween, and picks the colour that
 * belongs to a state.
 */
#include "VantorelUI/ColorData.h"

#include "VantorelUI/TweenTargets.h"

namespace Vantorel::UI {

void ColorData::SetColor(const engine::Color& color, float duration) {
    // Comes before the null check, so a fade ends even if the graphic has since been cleared.
    StopFade();
    if (!graphic) return;
    if (duration <= 0) {
        graphic->tint = color;
        return;
    }
    // The start is fixed here and the tween only runs a factor from 0 to 1: a channel going from
    // 0.2 to 1.0 is at 0.6 halfway.
    const engine::Color start = graphic->tint;
    engine::Ref<engine::Graphic> target = graphic;
    fade_ = tween::Tweens::Shared()
                .To<float>([] { return 0.f; },
                           [target, start, color](const float& t) {
                               if (target) target->tint = engine::Math::LerpUnclamped(start, color, t);
                           },
                           1.f, duration)
                .SetEase(tween::Ease::Linear)
                .SetTarget(TweenTargetOf(graphic.get()));
}

void ColorData::StopFade() { fade_.Kill(); }

engine::Color ColorData::ColorFor(const SelectableColorsData& colors, State state) {
    switch (state) {
        case State::Normal: return colors.normal;
        case State::Highlighted: return colors.highlighted;
        case State::Pressed: return colors.pressed;
        case State::Disabled: return colors.disabled;
        case State::None: break;
    }
    return engine::Color::White();
}

}  // namespace Vantorel::UI
