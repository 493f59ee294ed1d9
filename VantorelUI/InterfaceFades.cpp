/*
 * Small components that tie alpha to an object's lifecycle: enabling starts a fade in or sets a
 * value, and disabling resets or fades out. Those working on an interface group look up their own
 * in OnCreate when none was assigned. The fading ones pass their own pointer along with each tween
 * and kill by that pointer first, so a new fade replaces the running one.
 */
#include "VantorelUI/InterfaceFades.h"

#include "VantorelUI/TweenTargets.h"
#include "app/core/BuildSetup.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"

namespace Vantorel::UI {
namespace {

void FindOwnGroup(engine::Component& c, engine::Ref<engine::InterfaceGroup>& group) {
    if (!group) group = c.GetComponent<engine::InterfaceGroup>();
}

}  // namespace

void FadeOnEnable::OnCreate() { FindOwnGroup(*this, canvasGroup); }

void FadeOnEnable::OnEnable() {
    if (!canvasGroup) return;
    canvasGroup->SetAlpha(0);
    tween::Tweens::Shared().Kill(this);
    // The completion callback captures this reference by value, so it does not depend on the
    // component when the fade ends.
    engine::Ref<engine::InterfaceGroup> g = canvasGroup;
    FadeGroup(canvasGroup, 1.f, tweenDuration, this).OnComplete([g] {
        g->SetBlocksRaycasts(true);
        g->SetInteractable(true);
    });
}

void FadeOnEnable::OnDisable() {
    tween::Tweens::Shared().Kill(this);
    if (canvasGroup) canvasGroup->SetAlpha(0);
}

void FadeOffBeforeDisable::OnCreate() { FindOwnGroup(*this, canvasGroup); }

// The object stays active until alpha reaches 0, and only the completion callback deactivates it.
// Killing the tween before that leaves it active.
void FadeOffBeforeDisable::Fade() {
    if (!canvasGroup) return;
    tween::Tweens::Shared().Kill(this);
    engine::Ref<engine::InterfaceGroup> g = canvasGroup;
    engine::Ref<engine::SceneObject> object(sceneObject());
    FadeGroup(canvasGroup, 0.f, tweenDuration, this).OnComplete([g, object] {
        if (object) object->SetActive(false);
        g->SetBlocksRaycasts(false);
        g->SetInteractable(false);
    });
}

void FadeOffBeforeDisable::ToggleObject(bool active) { sceneObject()->SetActive(active); }

void FadeCanvasGroupOnEnable::OnCreate() { FindOwnGroup(*this, canvasGroup); }

void FadeCanvasGroupOnEnable::OnEnable() {
    // The build setup is asked for its control type only once it reports itself available; without
    // it the fade runs as on other devices.
    const bool goggles = app::BuildSetup::IsAvailable() &&
                         app::BuildSetup::Instance()->controlType() == app::ExperienceControlType::Goggles;
    if (goggles && engine::Application::platform() == engine::RuntimePlatform::Android) return;
    if (!canvasGroup) return;
    engine::Ref<FadeCanvasGroupOnEnable> self(this);
    tween::Tweens::Shared()
        .DelayedCall(kDelay,
                     [self] {
                         // The parent is checked when the delay ends, not when it starts, because
                         // it may have been hidden in between. With no obstacle the group is fully
                         // shown 4.75 seconds after enabling: 2.25 of delay plus 2.5 of fade.
                         engine::Transform* parent = self->transform().parent();
                         if (parent && !parent->sceneObject()->activeInHierarchy()) return;
                         FadeGroup(self->canvasGroup, 1.f, kFadeSeconds, self.get());
                     })
        .SetId(this)
        .SetTarget(TweenTargetOf(this));
}

void FadeCanvasGroupOnEnable::OnDisable() {
    // Also cancels a delayed call that is still pending, as it carries the same id.
    tween::Tweens::Shared().Kill(this);
    if (canvasGroup) canvasGroup->SetAlpha(0);
}

void CanvasAlphaOnEnable::OnCreate() {
    FindOwnGroup(*this, canvasGroup);
    if (useAwakeInstead && canvasGroup) canvasGroup->SetAlpha(startingAlpha);
}

void CanvasAlphaOnEnable::OnEnable() {
    if (!useAwakeInstead && canvasGroup) canvasGroup->SetAlpha(startingAlpha);
}

void FadeInAnimation::OnCreate() {
    if (!image) image = GetComponent<engine::Graphic>();
    if (image) image->color = engine::Color::White().WithAlpha(0);
}

void FadeInAnimation::OnEnable() { FadeTo(1.f); }

void FadeInAnimation::OnDisable() { FadeTo(0.f); }

// Starts from the current alpha, so reversing halfway continues from there without a jump. Only
// the alpha is written and the colour channels keep their values.
void FadeInAnimation::FadeTo(float alpha) {
    if (!image) return;
    auto& tweens = tween::Tweens::Shared();
    tweens.Kill(this);
    engine::Ref<engine::Graphic> g = image;
    tweens.To<float>([g] { return g->color.a; }, [g](const float& a) { g->color.a = a; }, alpha, animationTime)
        .SetEase(easeType)
        .SetId(this)
        .SetTarget(TweenTargetOf(image.get()));
}

}  // namespace Vantorel::UI
