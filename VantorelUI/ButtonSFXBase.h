#pragma once
// Plays a sound when its button clicks, and another when its click animation starts.
#include "VantorelUI/ButtonEventController.h"
#include "platform/engine/audio/AudioSource.h"

#include <memory>

namespace Vantorel::UI {

class ButtonSFXBase : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;  // the nearest in the parents when not set
    std::shared_ptr<engine::AudioClip> buttonClickSFX;
    std::shared_ptr<engine::AudioClip> buttonAnimateSFX;  // optional
    engine::Ref<ButtonEventController> buttonEventController;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void GetRequiredComponents();
    virtual void PlayButtonClick();
    virtual void PlayAnimateSFX();

private:
    void RegisterDelegates(bool add);
    void Play(const std::shared_ptr<engine::AudioClip>& clip);
};

}  // namespace Vantorel::UI
