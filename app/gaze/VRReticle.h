#pragma once
// The reticle at the centre of the view: one visual per control type that fades in and out,
// told by each experience which state it serves. In the video experience it shows only while
// the gaze rests on a control and hides `displayTime` seconds after it has left them all.
#include "VantorelUtils/MonoSingleton.h"
#include "app/core/Experience.h"
#include "app/gaze/ReticleUI.h"
#include "platform/engine.h"

#include <string>
#include <vector>

namespace app {

class VRReticle : public Vantorel::Utils::MonoSingleton<VRReticle> {
public:
    enum class ReticleExperienceState { Menu = 0, Anatomy = 1, Habitat = 2, VRPlayer = 3, CubeMenu = 4, Quiz = 5, Other = 6 };

    ReticleExperienceState currentState = ReticleExperienceState::Menu;
    float displayTime = 2;  // delay of a delayed hide
    unsigned inputMask = engine::Layers::kEverything;
    std::vector<ReticleUI> reticles;  // by control type: Phone, Goggles
    engine::Ref<engine::SceneObject> parentReticleGO;
    engine::Ref<engine::Camera> activeCamera;
    engine::Ref<engine::SceneObject> storedTransform;  // what the video check last found
    bool isReticleVisible = false;
    engine::Vector3 androidHideVector{0, 0, -10};

    void ActivateReticle();
    void DeactivateReticle(bool withDelay);
    void SetReticleExperience(ReticleExperienceState state);
    // Hides every visual at once, then fades in the one of `controlType`.
    void SetCanvasToOverlay(ExperienceControlType controlType);

    // The tag of the pending delayed hide: this object's identity followed by "hideafterdelay".
    std::string HideDelayId() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void RegisterDelegates(bool add);
    void CameraSwitched(engine::Camera* camera);
    void ViewModeChanged(ExperienceControlType controlType);
    void ExperienceClosed();
    void Show();
    void Hide();
    void HideAfterDelay();
    void HideAll();
    ReticleUI* VisualOf(ExperienceControlType controlType);
};

}  // namespace app
