#pragma once
// One reticle visual: an image in an interface group whose alpha shows or hides it.
#include "platform/engine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceGroup.h"

namespace app {

struct ReticleUI {
    static constexpr float kFadeDuration = 0.2f;

    engine::Ref<engine::Image> reticleImage;
    engine::Ref<engine::InterfaceGroup> reticleGroup;

    // From the opposite end to the target over kFadeDuration, unless already at the target.
    void FadeInReticle();
    void FadeOutReticle();
    // Ends the fade and sets the alpha to 0 at once.
    void HideReticle();

private:
    void Fade(float target);
};

}  // namespace app
