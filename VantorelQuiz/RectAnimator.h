#pragma once
// Panels that slide and fade: a panel waits off screen, invisible and inert; it is shown
// (interactive after InitAnimation, not after Show) and leaves again with Hide, which always
// returns it to waiting. A player brings several panels in one after another.
#include "platform/engine.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/tween.h"

#include <vector>

namespace Vantorel::Quiz {

class RectAnimator : public engine::Component {
public:
    engine::Ref<engine::InterfaceRect> rect;           // its own when not set
    engine::Ref<engine::InterfaceGroup> canvasGroup;   // its own when not set
    engine::Vector2 startPosition{0, 0};
    engine::Vector2 displayedPosition{0, 0};
    engine::Vector2 offPosition{0, 0};
    float tweenDuration = 1.f;
    float displayDuration = 0.5f;
    tween::Ease easing = tween::Ease::OutBack;
    bool playOnAwake = false;
    bool setInitialValues = true;

    void InitAnimation();
    void Animate(bool hideAfter);
    void Show();
    void Hide();
    void ToggleCanvasGroup(bool enable);
    // To the waiting state: start position, invisible, inert (`reset` false leaves it as it is).
    void SetInitialValues(bool reset);

    void OnCreate() override;
    void OnDestroy() override;

private:
    tween::Tween MoveAndFade(const engine::Vector2& to, float alpha);
};

struct RectAnimsInfo {
    engine::Ref<RectAnimator> rectAnimator;
    float startTime = 0.f;  // this panel's delay within a sequence
};

class RectAnimatorPlayer : public engine::Component {
public:
    std::vector<RectAnimsInfo> rectAnimators;
    bool autoPlay = true;

    void PlaySequence();
    void HideSequence();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Run(void (RectAnimator::*step)());
};

}  // namespace Vantorel::Quiz
