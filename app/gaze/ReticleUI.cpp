/*
 * Shows and hides a reticle through its group's alpha; fades and HideReticle first kill the tween
 * whose id is the group, so an older fade can't overwrite the new alpha.
 */
#include "app/gaze/ReticleUI.h"

#include "platform/tween.h"

namespace app {

void ReticleUI::FadeInReticle() { Fade(1.f); }
void ReticleUI::FadeOutReticle() { Fade(0.f); }

void ReticleUI::HideReticle() {
    engine::InterfaceGroup* group = reticleGroup.get();
    if (!group) return;
    tween::Tweens::Shared().Kill(group);
    group->SetAlpha(0.f);
}

void ReticleUI::Fade(float target) {
    engine::Ref<engine::InterfaceGroup> group = reticleGroup;
    if (!group) return;
    tween::Tweens& tweens = tween::Tweens::Shared();
    tweens.Kill(group.get());
    if (group->alpha() == target) return;
    // A fade cut short doesn't resume from where it stopped: fading in at alpha 0.4 jumps to 0
    // first.
    group->SetAlpha(1.f - target);
    tweens.To<float>([group] { return group->alpha(); }, [group](const float& a) { group->SetAlpha(a); }, target,
                     kFadeDuration)
        .SetId(group.get())
        .SetTarget({group.get(), group});
}

}  // namespace app
