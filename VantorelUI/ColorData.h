#pragma once
// One tinted graphic of a colour behaviour: the colours it shows per state and its fade, at
// most one at a time. ToggleColorData also has the colours it shows while its toggle is on.
#include "VantorelUI/SelectableColorsData.h"
#include "VantorelUI/UIEventDataBehaviour.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/tween.h"

namespace Vantorel::UI {

struct ColorData {
    using State = UIEventDataBehaviour::State;

    engine::Ref<engine::Graphic> graphic;  // its tint shows the state
    SelectableColorsData colors;

    void SetState(State state, float duration) { SetColor(ColorFor(colors, state), duration); }
    // At once when `duration` <= 0; otherwise a linear fade from the tint shown now. Either way
    // the fade running before ends first, so it cannot overwrite the new colour.
    void SetColor(const engine::Color& color, float duration);
    void StopFade();

    // The colour of `state`; None (and anything unknown) is white.
    static engine::Color ColorFor(const SelectableColorsData& colors, State state);

private:
    tween::Tween fade_;
};

struct ToggleColorData : ColorData {
    SelectableColorsData activeColors;  // while the toggle is on
    bool isOn = false;

    void SetState(State state, float duration) { SetColor(ColorFor(isOn ? activeColors : colors, state), duration); }
};

}  // namespace Vantorel::UI
