/*
 * Opens, restarts and closes the habitat diorama. Opening shows its objects, hands the diorama to
 * the AR target, starts the sound and then lays the floor afresh through ResetTiles. Closing takes
 * the diorama back from the target before releasing it, then cleans up and hides what opening
 * showed. The target, reticle, gaze input and camera rig are shared with the rest of the app, so
 * each is checked for availability before use.
 */
#include "app/experiences/HabitatExperienceManager.h"

#include "app/camera/CameraRig.h"
#include "app/experiences/TileTreadmill.h"
#include "app/gaze/GazeInputManager.h"
#include "app/gaze/VRReticle.h"
#include "app/menu/GlobalARTarget.h"

#include <set>

namespace app {

namespace {
GlobalARTarget* Target() { return GlobalARTarget::IsAvailable() ? GlobalARTarget::Instance() : nullptr; }
}  // namespace

void HabitatExperienceManager::OnCreate() {
    canvasController = CameraRigCanvasController::Find();
    ExperienceManager::OnCreate();
}

// Includes the manager's own scene object, so hiding the habitat also deactivates the object this
// component sits on.
void HabitatExperienceManager::SetOwnObjects(bool active) {
    sceneObject()->SetActive(active);
    if (cameraSocket) cameraSocket->SetActive(active);
    if (habitat) habitat->SetActive(active);
}

void HabitatExperienceManager::OpenExperience() {
    SetActiveExperience();
    if (uiController) uiController->SetInitialUI();
    if (VRReticle::IsAvailable()) VRReticle::Instance()->SetReticleExperience(VRReticle::ReticleExperienceState::Habitat);
    if (canvasController) canvasController->ActivateUI(CanvasType::scan);
    if (GazeInputManager::IsAvailable()) GazeInputManager::Instance()->SetAllowInput(true);
    SetOwnObjects(true);
    if (GlobalARTarget* target = Target()) {
        target->SocketTarget(arTargetSocket ? &arTargetSocket->transform() : nullptr);
        if (habitat) target->SocketObjectToTarget(habitat->transform());
        target->EnableTarget();
    }
    ExperienceManager::OpenExperience();
    if (backgroundMusic) backgroundMusic->Play();
    if (habitatVO) habitatVO->Play();
    // Has to follow SetOwnObjects(true): showing the habitat makes treadmills lay their first
    // tiles, and ResetTiles must find those to keep them.
    ResetTiles();
}

// The initial block back at its start, every tile of the diorama put away, then the floor
// restarted. Tiles and treadmills are those under `habitat`: other scenes' floors are theirs.
void HabitatExperienceManager::ResetTiles() {
    MoveDirectionTile* initial = initialTiles ? initialTiles->GetComponent<MoveDirectionTile>() : nullptr;
    // Movement is cleared before the block is put back at its origin, and started again at the
    // end, once the floor has been reset around it.
    if (initial) initial->ClearMovementRoutine();
    if (initialTiles) {
        initialTiles->SetActive(true);
        initialTiles->transform().SetLocalPosition({0, 0, 0});
    }
    if (habitat) {
        // A treadmill shown again restarts itself and lays its first tile at once: that tile is
        // of this visit and stays. Every other tile goes.
        std::set<const engine::SceneObject*> laid;
        // The dictionary's keys serve as child positions under tileList. A treadmill without a
        // list, or a key with no child, adds nothing to the set.
        for (TileGeneration* treadmill : habitat->GetComponentsInChildren<TileGeneration>(true))
            for (const auto& [index, routine] : treadmill->tileDictionary)
                if (engine::Transform* laidTile = treadmill->tileList ? treadmill->tileList->transform().GetChild(index) : nullptr)
                    laid.insert(laidTile->sceneObject());
        // Needs the finished set. If a list holds tiles 0, 1 and 2 and the dictionary has key 0
        // alone, tiles 1 and 2 are hidden and 0 stays.
        for (TileScript* tile : habitat->GetComponentsInChildren<TileScript>(true))
            if (!laid.contains(tile->sceneObject())) tile->sceneObject()->SetActive(false);
    }
    ActiveTreadmills();
    if (initial) initial->StartMovement();
}

void HabitatExperienceManager::ActiveTreadmills() {
    if (!habitat) return;
    for (TileGeneration* treadmill : habitat->GetComponentsInChildren<TileGeneration>()) treadmill->StartTiles();
}

void HabitatExperienceManager::CloseExperience() {
    // Done while the target still holds the diorama: it goes back under its own socket at
    // experienceScaleFactor before the target is released.
    if (habitat)
        UnSocketExperience(habitat->transform(), arTargetSocket ? &arTargetSocket->transform() : nullptr,
                           experienceScaleFactor);
    if (GlobalARTarget* target = Target()) target->Release();
    if (CameraRig::IsAvailable()) CameraRig::Instance()->SocketCamera(nullptr);
    ExperienceManager::CloseExperience();
    CleanupExperience();
}

void HabitatExperienceManager::CleanupExperience() {
    // Resets each treadmill's tileManagement to an empty value before the habitat is hidden.
    if (habitat)
        for (TileGeneration* treadmill : habitat->GetComponentsInChildren<TileGeneration>(true)) treadmill->tileManagement = {};
    if (backgroundMusic) backgroundMusic->Stop();
    if (habitatVO) habitatVO->Stop();
    if (uiController) uiController->DisableUI();
    SetOwnObjects(false);
    ExperienceManager::CleanupExperience();
}

}  // namespace app
