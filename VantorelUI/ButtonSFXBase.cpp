/*
 * Plays clips through one audio source in answer to the controller's click and animate events,
 * listening while enabled.
 */
#include "VantorelUI/ButtonSFXBase.h"

#include "platform/engine/SceneObject.h"

namespace Vantorel::UI {

void ButtonSFXBase::OnCreate() { GetRequiredComponents(); }

void ButtonSFXBase::OnEnable() { RegisterDelegates(true); }

void ButtonSFXBase::OnDisable() { RegisterDelegates(false); }

void ButtonSFXBase::GetRequiredComponents() {
    buttonEventController = GetComponent<ButtonEventController>();
    // The controller has to be on this object, while the source may sit higher up.
    if (!audioSource) audioSource = GetComponentInParent<engine::AudioSource>();
}

void ButtonSFXBase::RegisterDelegates(bool add) {
    if (!buttonEventController) return;
    buttonEventController->onClick.Register(add, this, &ButtonSFXBase::PlayButtonClick);
    // Without an animate clip this passes false even when enabling, so a clip assigned later is
    // heard only after the next enable.
    buttonEventController->onAnimate.Register(add && buttonAnimateSFX != nullptr, this, &ButtonSFXBase::PlayAnimateSFX);
}

void ButtonSFXBase::PlayButtonClick() { Play(buttonClickSFX); }

void ButtonSFXBase::PlayAnimateSFX() { Play(buttonAnimateSFX); }

void ButtonSFXBase::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!audioSource || !clip) return;
    audioSource->SetClip(clip);
    audioSource->Play();
}

}  // namespace Vantorel::UI
