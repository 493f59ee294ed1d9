/*
 * Plays a short pulse of a ring's radius and opacity when the button is clicked, and shows the
 * button's parent in Phone mode. The click and view-mode handlers are attached while the component
 * is enabled, and Clicked builds a new tween sequence each time.
 */
#include "app/experiences/FakeScreenshotButton.h"

#include "app/core/BuildSetup.h"
#include "platform/tween.h"

namespace app {

void FakeScreenshotButton::OnEnable() {
    if (BuildSetup* build = BuildSetup::Instance())
        build->OnViewModeChanged.Add(this, &FakeScreenshotButton::ControlTypeChanged);
    if (screenshotButton) screenshotButton->onClick.Add(this, &FakeScreenshotButton::Clicked);
}

void FakeScreenshotButton::OnDisable() {
    // Availability is tested first, because the setup object may already be gone when this
    // component is disabled.
    if (BuildSetup::IsAvailable())
        BuildSetup::Instance()->OnViewModeChanged.Remove(this, &FakeScreenshotButton::ControlTypeChanged);
    if (screenshotButton) screenshotButton->onClick.Remove(this, &FakeScreenshotButton::Clicked);
}

void FakeScreenshotButton::ControlTypeChanged(ExperienceControlType type) {
    // This runs on a change of mode; enabling the component does not itself set the visibility.
    if (buttonParent) buttonParent->SetActive(type == ExperienceControlType::Phone);
}

float FakeScreenshotButton::radius() const { return image ? image->radius() : 0.f; }

void FakeScreenshotButton::SetRadius(float radius) {
    if (image) image->SetRadius(radius);
}

void FakeScreenshotButton::Clicked() {
    tween::Tweens& tweens = tween::Tweens::Shared();
    // Ends the pulse of an earlier click, found by the id set below, so that two sequences never
    // write the radius and opacity at once.
    tweens.Kill(this, true);
    if (!image) return;
    // The tweens read and write through references, so steps that run after the button or its
    // image is destroyed do nothing.
    engine::Ref<FakeScreenshotButton> self(this);
    engine::Ref<platform::Circle> ring = image;
    auto radiusTo = [self](float to) {
        return tween::Tweens::Shared().To<float>([self] { return self ? self->radius() : 0.f; },
                                                 [self](const float& r) {
                                                     if (self) self->SetRadius(r);
                                                 },
                                                 to, 0.25f);
    };
    auto alphaTo = [ring](float to) {
        return tween::Tweens::Shared().To<float>([ring] { return ring ? ring->color.a : 0.f; },
                                                 [ring](const float& a) {
                                                     if (ring) ring->color.a = a;
                                                 },
                                                 to, 0.25f);
    };
    // From 0 to 0.25 s the ring goes to radius 55 and opacity 0.75, then from 0.26 to 0.51 s to 58
    // and 1. The gap of 0.01 s keeps the second pair from overlapping the first on the same
    // values.
    tweens.NewSequence()
        .Insert(0, radiusTo(55))
        .Insert(0, alphaTo(0.75f))
        .Insert(0.26f, radiusTo(58))
        .Insert(0.26f, alphaTo(1))
        .SetId(this)
        .SetTarget({this, self});
}

}  // namespace app
