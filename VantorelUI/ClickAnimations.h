#pragma once
// Click animations: each delays its controller's click until it has finished.
#include "VantorelUI/ButtonAnimationBase.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/tween.h"

#include <optional>

namespace Vantorel::UI {

// The object's scale dips by `scaleOnClick` and springs back.
class GeneralButtonAnimation : public ButtonAnimationBase {
public:
    engine::Vector3 scaleOnClick{0.2f, 0.2f, 0.2f};
    int vibration = 1;
    float elasticity = 0.5f;
    float tweenDuration = 0.15f;

    // A click during a running punch ends it (its click never arrives) and punches again
    // from the scale the object had before the first one.
    void AnimateButton() override;

private:
    tween::Tween punch_;
    std::optional<engine::Vector3> restScale_;  // while a punch runs
};

// The same punch; it then clicks with the toggle's on state, whatever performClickAfter says.
class GeneralToggleAnimation : public GeneralButtonAnimation {
public:
    engine::Ref<engine::Toggle> toggle;  // its own

    void GetRequiredComponents() override;
    void InvokeButtonClick() override;
};

// A tapped-image flash with the label and icon in the flash colour; the click follows after
// twice `tweenDuration`.
class ButtonFlashAnimation : public ButtonAnimationBase {
public:
    engine::Ref<engine::Image> tappedImage;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Image> icon;
    engine::Color flashColor = engine::Color::White();
    float tweenDuration = 0.15f;
    engine::Color defaultColor = engine::Color::White();  // the label's, read when created

    void GetRequiredComponents() override;
    void AnimateButton() override;

private:
    void SetFlashColours(const engine::Color& color);
    tween::Tween FadeTappedImage(float alpha);

    tween::Sequence sequence_;
};

}  // namespace Vantorel::UI
