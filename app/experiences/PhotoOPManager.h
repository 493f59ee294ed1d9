#pragma once
// The photo opportunity: an art scene ("PhotoOp_Art", loaded beside this one while open)
// walked by teleport points, with a camera interface for taking photos.
#include "app/camera/CameraRigCanvasController.h"
#include "app/core/ExperienceManager.h"
#include "app/gaze/GazeLocationMove.h"
#include "platform/engine.h"
#include "platform/engine/audio/AudioSource.h"

namespace app {

class ScreenshotManager;

class PhotoOPManager : public ExperienceManager, public ITeleportManager {
public:
    static constexpr const char* PHOTO_OP_ART = "PhotoOp_Art";
    static constexpr const char* kTeleportFlagId = "teleportFlag";

    engine::Ref<engine::SceneObject> VRUI;
    engine::Ref<engine::SceneObject> phoneUI;
    engine::Ref<ScreenshotManager> screenshotManager;
    engine::Ref<engine::SceneObject> VRCloseButton;
    engine::Ref<engine::AudioSource> photoOpBackgroundAudio;
    engine::Ref<CameraRigCanvasController> canvasController;
    // The starting point; taken from `teleporter` on the first frame when the scene gave none.
    engine::Ref<engine::SceneObject> initialTeleporter;
    float teleportTime = 0.5f;

    bool IsTeleporting() const { return isTeleporting_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

    void OpenExperience() override;
    void CloseExperience() override;
    void CleanupExperience() override;

    void ReturnToMenu() override;
    void TeleportSequence() override;
    void SocketVRUI() override;

private:
    void SetupUI(ExperienceControlType controlType);
    void UpdateUIDisplay(ExperienceControlType controlType);
    engine::Routine LoadArtScene();
    GazeLocationMove* Point(engine::SceneObject* object) const;

    bool isTeleporting_ = false;
    engine::AsyncOperation artLoad_;
};

}  // namespace app
