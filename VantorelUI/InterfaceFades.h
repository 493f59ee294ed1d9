#pragma once
// Fades of interface groups and graphics tied to enabling and disabling.
#include "platform/engine/Component.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/tween.h"

namespace Vantorel::UI {

// Fades its group in from 0 whenever enabled; the group takes rays and input again once the
// fade is done.
class FadeOnEnable : public engine::Component {
public:
    engine::Ref<engine::InterfaceGroup> canvasGroup;  // its own when not set
    float tweenDuration = 0.5f;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

// Fades its group out, then deactivates its object.
class FadeOffBeforeDisable : public engine::Component {
public:
    engine::Ref<engine::InterfaceGroup> canvasGroup;  // its own when not set
    float tweenDuration = 0.25f;

    void Fade();
    void ToggleObject(bool active);

    void OnCreate() override;
};

// A slow fade-in after a pause, except in the stereo viewer on Android.
class FadeCanvasGroupOnEnable : public engine::Component {
public:
    static constexpr float kDelay = 2.25f;
    static constexpr float kFadeSeconds = 2.5f;

    engine::Ref<engine::InterfaceGroup> canvasGroup;  // its own when not set

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

// Sets its group's alpha when created, or each time it is enabled.
class CanvasAlphaOnEnable : public engine::Component {
public:
    engine::Ref<engine::InterfaceGroup> canvasGroup;  // its own when not set
    bool useAwakeInstead = false;
    float startingAlpha = 0;

    void OnCreate() override;
    void OnEnable() override;
};

// A graphic that fades in when enabled and out when disabled.
class FadeInAnimation : public engine::Component {
public:
    engine::Ref<engine::Graphic> image;  // its own when not set
    tween::Ease easeType = tween::Ease::InOutQuad;
    float animationTime = 1.f;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FadeTo(float alpha);
};

}  // namespace Vantorel::UI
