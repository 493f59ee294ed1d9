#pragma once
// The Menu experience: the menu world on the cube marker. The world grows out of the cube when
// the cube is found and shrinks away shortly after it is lost; the first open plays the
// opening video instead, after which the AR runtime is started in the chosen control type.
// Closing shrinks the world first and reports the close when the shrink has finished.
#include "app/camera/CameraRigCanvasController.h"
#include "app/core/ExperienceManager.h"
#include "app/experiences/TrackTransform.h"
#include "app/menu/ExperienceButtonManager.h"
#include "app/menu/OpeningVideo.h"
#include "app/screens/IExperienceControlTypeChooser.h"
#include "platform/engine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

class MenuManager : public ExperienceManager, public IExperienceControlTypeChooser {
public:
    static constexpr const char* START_WAIT_TWEEN_ID = "startWaitTween";
    static constexpr const char* SCALE_TWEEN_ID = "scaleID";

    engine::Ref<OpeningVideo> openingVideo;
    engine::Ref<engine::SceneObject> world;  // parented to the marker while the menu is open
    engine::Ref<engine::SceneObject> worldParent;
    engine::Ref<engine::SceneObject> bubblesParent;
    int maxInteractableSounds = 2;
    float lostTrackingWaitTime = 0.2f;
    std::vector<engine::Ref<ExperienceButtonManager>> experienceButtonManagers;
    engine::Ref<engine::SceneObject> arTargetSocket;
    engine::Ref<engine::AudioSource> menuMusic;  // optional
    std::shared_ptr<engine::AudioClip> uiMenuClip;
    std::shared_ptr<engine::AudioClip> cubeMenuClip;
    engine::Vector3 VRMenuScale{1, 1, 1};
    engine::Vector3 NormalMenuScale{1, 1, 1};
    engine::Ref<TrackTransform> lightCameraTracker;  // makes the world's light follow the camera
    engine::Ref<engine::SceneObject> returnButton;
    engine::Ref<engine::SceneObject> worldPivotTransform;  // its uniform scale grows the world
    float tweenDuration = 0.25f;
    float maxWorldScaleMode = 1;
    bool isTweenDirectionForward = false;
    engine::Ref<CameraRigCanvasController> canvasController;  // found when created
    bool firstLoad = true;
    bool closingExperience = false;
    engine::RoutineHandle arInitRoutine;
    bool retryInit = false;

    void CleanupExperience() override;
    void OpenExperience() override;
    void CloseExperience() override;

    // The end of the onboarding: starts the AR runtime and the 3D menu in `controlType`.
    void ChooseExperienceControlType(ExperienceControlType controlType) override;
    void PlayUIMusic();
    void AlterMenuForVR(bool immediate);
    void AlterMenuForNormal(bool immediate);
    // Back to the 2D menu, the menu still the active experience.
    void ReturnToUserMenu();
    void UserLoggedOut();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RegisterDelegates(bool add);
    void TweenWorld(bool grow);
    void TweenFinished();
    void KillWorldTweens();
    void OpenWorld();
    void TrackLightToCamera();
    void GlobalTrackingFound();
    void GlobalTrackingLost();
    void SetVRMode(ExperienceControlType controlType);
    void FirstLoadCheck();
    engine::Routine InitialiseAR();
    void ARInitError(int code, const std::string& message);
    void CloseCubeMenu();
    void PlayMusic(const std::shared_ptr<engine::AudioClip>& clip);
    void StopMusic();
    void ShowScanOverlay();
    static void ShowGutter(bool shown);
    void ForEachGroup(void (ExperienceButtonManager::*step)());
    void SetButtonCollision(bool enabled);

    std::shared_ptr<engine::AudioClip> currentClip_;
};

}  // namespace app
