#pragma once
// Interactables that grow while looked at. InteractableGaze is a gaze button (no dwell) that
// plays its scale tween forward on focus start, with an entry sound, and backward on focus end;
// InteractableMenu does the same from events bound in the scene.
#include "app/gaze/GazeButton.h"
#include "app/gaze/InteractableSound.h"
#include "app/tween/TransformTweeners.h"

namespace app {

class InteractableGaze : public GazeButton {
public:
    engine::Ref<ScaleTweener> tweener;
    engine::Ref<InteractableSound> interactableSound;  // optional

    // Stops the scale tween and puts it at its beginning.
    void ResetInteractable();

    void OnFirstFrame() override;
    void OnFocusStart(engine::RaycastHit hit) override;
    void OnFocusEnd(engine::RaycastHit hit) override;
};

class InteractableMenu : public engine::Component {
public:
    engine::Ref<ScaleTweener> tweener;

    // Each only when the tween is not already playing.
    void FocusStart();
    void FocusEnd();
};

}  // namespace app
