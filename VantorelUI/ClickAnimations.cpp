/*
 * Runs click animations as tweens and hands the click on through InvokeButtonClick when they
 * complete. The punch works on the object's scale and remembers its resting value, while the flash
 * builds a sequence of two fades and two colour changes. A new click first ends the animation
 * still running.
 */
#include "VantorelUI/ClickAnimations.h"

#include "VantorelUI/TweenTargets.h"
#include "platform/engine/SceneObject.h"

namespace Vantorel::UI {

void GeneralButtonAnimation::AnimateButton() {
    engine::Transform& t = transform();
    // A punch cut short leaves the scale away from rest. Without the restore, that scale would be
    // stored below as the new rest and repeated clicks would shift the size: with rest 1 and a
    // click at 0.85, the scale first returns to 1.
    if (punch_.IsActive()) {
        punch_.Kill();
        if (restScale_) t.SetLocalScale(*restScale_);
    }
    restScale_ = t.localScale();
    engine::Ref<engine::SceneObject> object(sceneObject());
    punch_ = tween::Tweens::Shared()
                 .Punch<engine::Vector3>([object] { return object->transform().localScale(); },
                                         [object](const engine::Vector3& s) { object->transform().SetLocalScale(s); },
                                         -scaleOnClick, tweenDuration, vibration, elasticity)
                 .SetTarget(TweenTargetOf(this))
                 .OnComplete([this] {
                     restScale_.reset();
                     InvokeButtonClick();
                 });
}

void GeneralToggleAnimation::GetRequiredComponents() {
    GeneralButtonAnimation::GetRequiredComponents();
    if (!toggle) toggle = GetComponent<engine::Toggle>();
}

void GeneralToggleAnimation::InvokeButtonClick() {
    // A missing toggle counts as off, so the click then carries false.
    if (selectableEventController) selectableEventController->InvokeClick(toggle && toggle->isOn());
}

void ButtonFlashAnimation::GetRequiredComponents() {
    ButtonAnimationBase::GetRequiredComponents();
    if (label) defaultColor = label->color;
}

void ButtonFlashAnimation::AnimateButton() {
    sequence_.Kill();
    auto& tweens = tween::Tweens::Shared();
    sequence_ = tweens.NewSequence();
    // With tweenDuration 0.15 the image fades in until 0.15 s, the default colours return at that
    // moment, and the fade out ends at 0.3 s, when the click is sent.
    sequence_.Insert(0, FadeTappedImage(1.f))
        .InsertCallback(0, [this] { SetFlashColours(flashColor); })
        .Insert(tweenDuration, FadeTappedImage(0.f))
        .InsertCallback(tweenDuration, [this] { SetFlashColours(defaultColor); })
        .SetTarget(TweenTargetOf(this))
        .OnComplete([this] { InvokeButtonClick(); });
}

void ButtonFlashAnimation::SetFlashColours(const engine::Color& color) {
    if (label) label->color = color;
    if (icon) icon->color = color;
}

tween::Tween ButtonFlashAnimation::FadeTappedImage(float alpha) {
    engine::Ref<engine::Image> image = tappedImage;
    return tween::Tweens::Shared().To<float>([image] { return image ? image->color.a : 0.f; },
                                             [image](const float& a) {
                                                 if (image) image->color.a = a;
                                             },
                                             alpha, tweenDuration);
}

}  // namespace Vantorel::UI
