/*
 * Turns one ray cast per frame into focus calls on gaze buttons. OnFrame builds the ray from
 * mainCamera, fills hits and hands over to ProcessHits, which compares this frame's hitButtons
 * with focusButtons, the list that carries over between frames. Start and held calls go out during
 * the walk over the hits, end calls after it.
 */
#include "app/gaze/GazeInputManager.h"

#include "app/camera/CameraRig.h"

#include <algorithm>

namespace app {

namespace {

// Compares by address; an entry whose button is gone gives null and so matches no live button.
template <typename List>
bool ListHolds(const List& list, const GazeButton* button) {
    return std::any_of(list.begin(), list.end(), [button](const auto& b) { return b.get() == button; });
}

}  // namespace

void GazeInputManager::CameraSwitched(engine::Camera* camera) { mainCamera = camera; }

void GazeInputManager::OnEnable() {
    MonoSingleton::OnEnable();
    RegisterDelegates(true);
}

void GazeInputManager::OnDisable() { RegisterDelegates(false); }

void GazeInputManager::RegisterDelegates(bool add) {
    if (CameraRig* rig = CameraRig::Existing()) rig->onCameraChange.Register(add, this, &GazeInputManager::CameraSwitched);
}

void GazeInputManager::OnFrame() {
    engine::Camera* camera = mainCamera.get();
    if (!camera || !camera->isActiveAndEnabled() || !allowInput_) return;

    ray = mousePos ? camera->ScreenPointToRay(engine::Vector3(engine::Input::mousePosition(), 0.f))
                   : camera->ViewportPointToRay({0.5f, 0.5f, 0.f});
    if (debugRay)
        engine::Log::DevInfo("Gaze ray from ({}, {}, {}) along ({}, {}, {}), {} long", ray.origin.x, ray.origin.y,
                             ray.origin.z, ray.direction.x, ray.direction.y, ray.direction.z, gazeDistance);
    // The cast reports its hits nearest first.
    engine::Physics::RaycastAll(ray, hits, gazeDistance, inputMask);
    ProcessHits();
}

bool GazeInputManager::HasFocus(const GazeButton* button) const { return ListHolds(focusButtons, button); }
bool GazeInputManager::HitThisFrame(const GazeButton* button) const { return ListHolds(hitButtons, button); }

void GazeInputManager::ProcessHits() {
    // A focus call may destroy what a later hit names: every hit's object is held by a weak
    // handle before the first call.
    hitObjects_.clear();
    for (const engine::RaycastHit& hit : hits) hitObjects_.emplace_back(hit.sceneObject());
    for (std::size_t i = 0; i < hits.size(); ++i) {
        engine::SceneObject* object = hitObjects_[i].get();
        if (!object) continue;
        const engine::RaycastHit& hit = hits[i];
        // Buttons behind the blocker never reach hitButtons, so the loop below takes focus from
        // those that had it.
        if (object->CompareTag(blockTag)) break;
        GazeButton* button = object->GetComponent<GazeButton>();
        if (!button) continue;
        hitButtons.emplace_back(button);
        if (HasFocus(button)) {
            button->OnFocusHeld(hit);
        } else {
            // Listed before the call, so HasFocus already holds inside OnFocusStart. An object
            // that appears twice in hits gets start and then held in the same frame.
            focusButtons.emplace_back(button);
            button->OnFocusStart(hit);
        }
    }

    // The index moves only past kept entries, because an erase shifts the next one into slot i.
    // With A, B, C in focus and only B hit, A goes at i = 0, B is kept, and C goes at i = 1.
    for (std::size_t i = 0; i < focusButtons.size();) {
        GazeButton* button = focusButtons[i].get();
        if (button && HitThisFrame(button)) {
            ++i;
            continue;
        }
        focusButtons.erase(focusButtons.begin() + static_cast<std::ptrdiff_t>(i));
        if (button) button->OnFocusEnd(singleHit);
    }
    hitButtons.clear();
}

}  // namespace app
