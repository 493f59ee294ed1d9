#pragma once
// The habitat: an undersea diorama on the cube marker with a sea floor sliding past on tile
// treadmills, music and narration. It does not follow the marker's tracking: opened, it stays.
#include "app/camera/CameraRigCanvasController.h"
#include "app/core/ExperienceManager.h"
#include "app/menu/ExperienceUIController.h"
#include "platform/engine.h"
#include "platform/engine/audio/AudioSource.h"

namespace app {

class HabitatExperienceManager : public ExperienceManager {
public:
    engine::Ref<engine::SceneObject> habitat;       // on the AR target while open
    engine::Ref<engine::SceneObject> initialTiles;  // carries a MoveDirectionTile
    engine::Ref<ExperienceUIController> uiController;
    engine::Ref<engine::AudioSource> backgroundMusic;
    engine::Ref<engine::AudioSource> habitatVO;
    engine::Ref<engine::SceneObject> arTargetSocket;
    float experienceScaleFactor = 1.5f;  // the diorama's scale back under its socket
    engine::Ref<CameraRigCanvasController> canvasController;  // found when created

    void OpenExperience() override;
    void CloseExperience() override;
    // Starts every treadmill in the scene.
    void ActiveTreadmills();

    void OnCreate() override;

protected:
    void CleanupExperience() override;

private:
    void ResetTiles();
    void SetOwnObjects(bool active);
};

}  // namespace app
