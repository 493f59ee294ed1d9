/*
 * Holds the two answer banners with the positions, timings and easings of their slides, and tells
 * callers how long one showing lasts.
 */
#pragma once
// The "right" / "wrong" banner: slides in, holds, slides out.
#include "platform/engine.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/tween.h"

namespace Vantorel::Quiz {

class AnswerAnimation : public engine::Component {
public:
    engine::Ref<engine::InterfaceRect> correct;
    engine::Ref<engine::InterfaceRect> incorrect;
    engine::Vector2 startPosition{0, 0};
    engine::Vector2 displayedPosition{0, 0};
    engine::Vector2 offPosition{0, 0};
    float tweenDuration = 1.f;
    float displayDuration = 2.f;
    tween::Ease easeOn = tween::Ease::OutBack;
    tween::Ease easeOff = tween::Ease::InBack;

    // The slide time counts twice, on and off: with the defaults 2 * 1 + 2 = 4.
    float Length() const { return 2 * tweenDuration + displayDuration; }
    void Play(bool isCorrect);

    void OnDestroy() override;
};

}  // namespace Vantorel::Quiz
