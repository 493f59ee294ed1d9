#pragma once
// An anatomy experience: a model on the cube marker, under a pivot that grows when the cube
// is tracked and shrinks to almost nothing a moment after it is lost. One controller per
// anatomy scene (the humpback, the shark).
#include "app/camera/CameraRigCanvasController.h"
#include "app/core/ExperienceManager.h"
#include "app/menu/ExperienceUIController.h"
#include "platform/engine.h"

#include <string>

namespace app {

class AnatomyManager : public ExperienceManager {
public:
    static constexpr const char* START_WAIT_TWEEN_ID = "startWaitTween";
    static constexpr const char* SCALE_TWEEN_ID = "scaleID";
    static constexpr float kHiddenScale = 0.0001f;

    engine::Ref<engine::SceneObject> anatomy;  // on the AR target while open
    engine::Ref<ExperienceUIController> uiController;
    engine::Ref<engine::SceneObject> arTargetSocket;
    float lostTrackingWaitTime = 1;
    engine::Ref<engine::SceneObject> worldPivotTransform;  // its uniform scale shows the model
    float tweenDuration = 0.2f;
    float maxWorldScaleMode = 1.2f;
    engine::Ref<CameraRigCanvasController> canvasController;  // found when created

    void OpenExperience() override;
    void CloseExperience() override;
    void HandleWhaleTrackingOnStart();

    // The identifiers this controller's tweens carry: the names above, kept apart per
    // experience so that the menu's tweens of the same names never end this one's.
    std::string TweenId(const char* name) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void CleanupExperience() override;

private:
    void RegisterDelegates(bool add);
    void InitialiseUI();
    void TweenScaler(bool forward);
    void StopAllTweens();
    void SetupCameraRigAnatomy();
    void SocketGlobalARTarget();
    void ScaleTween_onTweenFinished();
    void GlobalTrackingFound();
    void GlobalTrackingLost();
    void OpenWorld();
};

}  // namespace app
