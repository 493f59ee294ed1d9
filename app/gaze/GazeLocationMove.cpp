/*
 * Runs the dwell on a teleport point and then the move itself. Focus start sets isLoading and
 * begins the sound, held frames feed AdvanceDwell until OnFocusComplete, and a press seen in
 * OnPhysicsStep takes the same path early. Completion updates the manager's points first, then
 * hides this point and sockets the camera, and ends in ResetButton.
 */
#include "app/gaze/GazeLocationMove.h"

#include "app/camera/CameraRig.h"
#include "app/core/BuildSetup.h"
#include "app/gaze/GazeDwell.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/tween.h"

namespace app {

namespace {

void SetColliderEnabled(engine::SceneObject* object, bool enabled) {
    if (!object) return;
    if (auto* collider = object->GetComponent<engine::Collider>()) collider->SetEnabled(enabled);
}

}  // namespace

void GazeLocationMove::OnFocusStart(engine::RaycastHit) {
    if (audioSource && selectionProgress) {
        audioSource->SetClip(selectionProgress);
        audioSource->Play();
    }
    isLoading = true;
    TweenIcon(1.5f);
}

void GazeLocationMove::OnFocusHeld(engine::RaycastHit) {
    // With updateGazeReticle off, looking alone never completes the point; a press still does,
    // since isLoading is set.
    if (!updateGazeReticle) return;
    if (!AdvanceDwell(loadTime, currentLoadTime, engine::Time::deltaTime(), [this](float p) { SetLoader(p); }))
        return;
    SetLoader(1);
    OnFocusComplete();
}

void GazeLocationMove::OnFocusEnd(engine::RaycastHit) {
    if (updateGazeReticle) {
        currentLoadTime = 0;
        SetLoader(0);
        if (audioSource) audioSource->Stop();
    }
    isLoading = false;
    TweenIcon(1);
}

void GazeLocationMove::OnFocusComplete() {
    // TeleportSequence and SocketVRUI run code outside this class that may destroy this point, so
    // the handle is tested after each before a member is used.
    engine::Ref<GazeLocationMove> self(this);
    if (ITeleportManager* teleports = manager.get()) {
        // The point being left becomes usable again.
        isLoading = true;
        teleports->TeleportSequence();
        if (!self) return;
        SetColliderEnabled(teleports->teleporter.get(), true);
        if (teleports->currentTeleportGraphic) teleports->currentTeleportGraphic->SetActive(true);

        // Until here teleporter still names the point being left, which the two calls above rely
        // on. Moving from P to Q leaves prevTeleporter = P and teleporter = Q.
        teleports->prevTeleporter = teleports->teleporter;
        teleports->teleporter = sceneObject();
        teleports->currentTeleportGraphic = locationGraphicMesh;

        if (BuildSetup::IsAvailable() && BuildSetup::Instance()->controlType() == ExperienceControlType::Goggles)
            teleports->SocketVRUI();
        if (!self) return;
    }
    // Comes after the manager's block, so a point that was already current, and was just switched
    // on above, still ends up hidden with its collider off.
    if (locationGraphicMesh) locationGraphicMesh->SetActive(false);
    SetColliderEnabled(sceneObject(), false);
    if (audioCollider) audioCollider->SetActive(true);

    if (CameraRig::IsAvailable() && cameraSocket) CameraRig::Instance()->SocketCamera(&cameraSocket->transform());

    // Only the renderers are switched off; the objects themselves stay active.
    for (const engine::Ref<engine::SceneObject>& object : objectsToDisable)
        if (object)
            for (engine::MeshRenderer* renderer : object->GetComponentsInChildren<engine::MeshRenderer>(true))
                renderer->SetEnabled(false);

    ResetButton();
}

void GazeLocationMove::ResetButton() {
    TweenIcon(1);
    currentLoadTime = 0;
    SetLoader(0);
    isLoading = false;
    if (audioCollider) audioCollider->SetActive(false);
}

void GazeLocationMove::OnPhysicsStep() {
    // A completion that runs to its end clears isLoading in ResetButton, so another physics step
    // in the same frame doesn't teleport twice on one press.
    if (isLoading && PrimaryPointerPressedThisFrame()) OnFocusComplete();
}

void GazeLocationMove::TweenIcon(float scale) {
    tween::Tweens& tweens = tween::Tweens::Shared();
    // The id is common to all points, so this ends whichever icon's tween is running, even when
    // this point has no icon of its own.
    tweens.Kill(kIconTweenId);
    engine::Ref<engine::SceneObject> icon = iconTweenTransform;
    if (!icon) return;
    tweens.To<engine::Vector3>([icon] { return icon->transform().localScale(); },
                               [icon](const engine::Vector3& s) { icon->transform().SetLocalScale(s); },
                               engine::Vector3(scale), tweenDuration)
        .SetId(kIconTweenId)
        .SetTarget({icon.get(), icon});
}

void GazeLocationMove::SetLoader(float fill) {
    if (reticle) reticle->UpdateReticleLoad(fill);
}

}  // namespace app
