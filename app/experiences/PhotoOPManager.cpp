/*
 * Runs the photo opportunity from opening to closing. Opening sockets the camera at the first
 * teleport point, picks the phone or goggles controls and loads the art scene on top of the scenes
 * already there; a change of view mode while enabled picks the controls again. Closing goes back
 * to the first point, frees the camera, cleans up and unloads the art. The load operation is kept
 * in artLoad_ because closing has to know whether it has finished.
 */
#include "app/experiences/PhotoOPManager.h"

#include "VantorelUtils/StaticRoutineHost.h"
#include "app/camera/CameraRig.h"
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/gaze/GazeInputManager.h"
#include "app/gaze/VRReticle.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/tween.h"

namespace app {
namespace {

void SetColliderEnabled(engine::SceneObject* object, bool enabled) {
    if (!object) return;
    if (auto* collider = object->GetComponent<engine::Collider>()) collider->SetEnabled(enabled);
}

void HideMeshes(const std::vector<engine::Ref<engine::SceneObject>>& objects) {
    for (const auto& object : objects)
        if (object)
            for (auto* renderer : object->GetComponentsInChildren<engine::MeshRenderer>(true))
                renderer->SetEnabled(false);
}

// An art scene still loading when the experience closed: unloaded once it is in.
engine::Routine UnloadWhenLoaded(engine::AsyncOperation loading) {
    // The operation is a by-value parameter, so the coroutine holds its own copy and does not
    // depend on the manager while it waits.
    co_await loading;
    engine::SceneManager::UnloadSceneAsync(PhotoOPManager::PHOTO_OP_ART);
}

}  // namespace

GazeLocationMove* PhotoOPManager::Point(engine::SceneObject* object) const {
    // Null stands for a missing object as well as a missing component, so callers test one
    // pointer.
    return object ? object->GetComponent<GazeLocationMove>() : nullptr;
}

void PhotoOPManager::OnCreate() {
    // Known before the first open: the object is hidden from its creation until then.
    if (!initialTeleporter) initialTeleporter = teleporter;
    ExperienceManager::OnCreate();
}

void PhotoOPManager::OnEnable() {
    if (BuildSetup* build = BuildSetup::Instance())
        build->OnViewModeChanged.Add(this, &PhotoOPManager::UpdateUIDisplay);
    if (!canvasController) canvasController = CameraRigCanvasController::Find();
}

void PhotoOPManager::OnDisable() {
    if (BuildSetup::IsAvailable()) BuildSetup::Instance()->OnViewModeChanged.Remove(this, &PhotoOPManager::UpdateUIDisplay);
}

void PhotoOPManager::OnFirstFrame() {
    if (!initialTeleporter) initialTeleporter = teleporter;
}

void PhotoOPManager::CleanupExperience() {
    if (photoOpBackgroundAudio) photoOpBackgroundAudio->Stop();
    sceneObject()->SetActive(false);
    if (VRUI) VRUI->SetActive(false);
    if (phoneUI) phoneUI->SetActive(false);
    ExperienceManager::CleanupExperience();
}

void PhotoOPManager::OpenExperience() {
    SetActiveExperience();
    if (VRReticle::IsAvailable()) VRReticle::Instance()->DeactivateReticle(false);
    sceneObject()->SetActive(true);

    // The camera goes to the first point, whichever one `teleporter` names; without a socket there
    // it stays where it is.
    GazeLocationMove* start = Point(initialTeleporter.get());
    if (CameraRig::IsAvailable() && start && start->cameraSocket)
        CameraRig::Instance()->SocketCamera(&start->cameraSocket->transform());
    if (canvasController) {
        canvasController->ActivateUI(CanvasType::photoOp);
        canvasController->ActivateOverlayUI(CanvasType::photoOp);
    }
    SetupUI(BuildSetup::IsAvailable() ? BuildSetup::Instance()->controlType() : ExperienceControlType::Phone);

    if (photoOpBackgroundAudio) photoOpBackgroundAudio->Play();
    if (GazeInputManager::IsAvailable()) GazeInputManager::Instance()->SetAllowInput(true);
    // The current point stops taking gaze hits through its collider, and the meshes it lists are
    // hidden.
    SetColliderEnabled(teleporter.get(), false);
    if (GazeLocationMove* here = Point(teleporter.get())) HideMeshes(here->objectsToDisable);

    StartRoutine(LoadArtScene());
}

engine::Routine PhotoOPManager::LoadArtScene() {
    artLoad_ = engine::SceneManager::LoadSceneAsync(PHOTO_OP_ART, engine::LoadSceneMode::Additive);
    // The scene is looked up by name and made active after the load is done and a further 0.1
    // seconds have passed.
    co_await engine::Until{[this] { return artLoad_.isDone(); }};
    co_await engine::Seconds{0.1f};
    engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(PHOTO_OP_ART));
}

void PhotoOPManager::SetupUI(ExperienceControlType controlType) {
    // Every control type other than Goggles gets the phone controls.
    const bool goggles = controlType == ExperienceControlType::Goggles;
    if (phoneUI) phoneUI->SetActive(!goggles);
    if (VRCloseButton) VRCloseButton->SetActive(goggles);
    if (currentTeleportGraphic) currentTeleportGraphic->SetActive(false);
    // Done in both modes, so VRUI hangs under the current camera even while the phone controls are
    // showing.
    if (VRUI && CameraRig::IsAvailable() && CameraRig::Instance()->currentCamera)
        VRUI->transform().SetParent(&CameraRig::Instance()->currentCamera->transform(), false);
}

void PhotoOPManager::UpdateUIDisplay(ExperienceControlType controlType) { SetupUI(controlType); }

void PhotoOPManager::TeleportSequence() {
    isTeleporting_ = true;
    tween::Tweens& tweens = tween::Tweens::Shared();
    // Dropping the pending call makes a new teleport restart the wait. With a teleportTime of 1
    // second, teleports at 0 and 0.6 clear the flag at 1.6, not at 1.
    tweens.Kill(kTeleportFlagId);
    engine::Ref<PhotoOPManager> self(this);
    tweens.DelayedCall(teleportTime, [self] {
              // The call can come after the manager is gone, so the captured reference is tested
              // before the flag is written.
              if (self) self->isTeleporting_ = false;
          })
        .SetId(kTeleportFlagId);
}

void PhotoOPManager::SocketVRUI() {
    GazeLocationMove* here = Point(teleporter.get());
    if (!VRCloseButton || !here || !here->cameraSocket) return;
    engine::Transform& socket = here->cameraSocket->transform();
    VRCloseButton->transform().SetParent(&socket);
    // Position and rotation are set after the parent, so the button sits exactly on the socket
    // whatever its placement was before.
    VRCloseButton->transform().SetPosition(socket.position());
    VRCloseButton->transform().SetRotation(socket.rotation());
}

void PhotoOPManager::ReturnToMenu() {
    if (VRReticle::IsAvailable()) VRReticle::Instance()->SetReticleExperience(VRReticle::ReticleExperienceState::Menu);
    // Moves VRUI from the camera to the current point's socket before the base class leaves for
    // the menu.
    if (GazeLocationMove* here = Point(teleporter.get()); VRUI && here && here->cameraSocket)
        VRUI->transform().SetParent(&here->cameraSocket->transform());
    ExperienceManager::ReturnToMenu();
}

void PhotoOPManager::CloseExperience() {
    // Completing the focus and the base class's close both run code that may destroy this manager.
    // The reference is checked after each, before members are used again.
    engine::Ref<PhotoOPManager> self(this);
    if (teleporter)
        if (GazeLocationMove* start = Point(initialTeleporter.get())) start->OnFocusComplete();
    if (!self) return;
    if (GazeInputManager::IsAvailable()) GazeInputManager::Instance()->SetAllowInput(false);

    if (canvasController) canvasController->DeactivateUI();
    if (CameraRig::IsAvailable()) CameraRig::Instance()->SocketCamera(nullptr);

    ExperienceManager::CloseExperience();
    if (!self) return;
    CleanupExperience();

    // A finished load is unloaded at once. One still running is left to a routine on the static
    // host, because CleanupExperience has already deactivated this object.
    if (artLoad_.isDone()) engine::SceneManager::UnloadSceneAsync(PHOTO_OP_ART);
    else Vantorel::Utils::StaticRoutineHost::StartRoutine(UnloadWhenLoaded(artLoad_));
}

}  // namespace app
