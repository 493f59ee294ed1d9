/*
 * Fades a material property with a delayed tween. The tween is tagged with this component, so
 * enabling and disabling can each kill an earlier fade before setting the opacity.
 */
#include "app/core/LoadScreen.h"

#include "platform/tween.h"

namespace app {

void LoadScreen::OnEnable() {
    auto& tweens = tween::Tweens::Shared();
    tweens.Kill(this);
    SetOpacity(1.f);
    engine::Ref<LoadScreen> self(this);
    tweens.To<float>([self] { return self->Opacity(); }, [self](const float& v) { self->SetOpacity(v); }, 0.f,
                     kFadeSeconds)
        .SetEase(tween::Ease::Linear)
        .SetDelay(kHoldSeconds)
        .SetTarget(tween::TweenTarget(*this));
}

void LoadScreen::OnDisable() {
    // Killed before the reset, or a fade still running would overwrite the 1 set below.
    tween::Tweens::Shared().Kill(this);
    SetOpacity(1.f);
}

void LoadScreen::SetOpacity(float value) {
    if (meshRenderer && materialIndex >= 0 && materialIndex < meshRenderer->materialCount())
        meshRenderer->material(materialIndex)->SetFloat(kOpacityProperty, value);
}

float LoadScreen::Opacity() const {
    if (meshRenderer && materialIndex >= 0 && materialIndex < meshRenderer->materialCount())
        return meshRenderer->material(materialIndex)->GetFloat(kOpacityProperty);
    // Without a usable material the fade reads 0, its own end value, and SetOpacity writes
    // nothing.
    return 0.f;
}

}  // namespace app
