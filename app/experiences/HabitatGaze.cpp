/*
 * Gives the habitat's gaze targets their effects. The exit button and the bags act once when their
 * dwell completes, while an ocean region follows the gaze itself: focus plays its tweens forward,
 * losing focus plays them backward. The highlight's renderer stays on until the backward tween
 * reports its end, so the fade out remains visible.
 */
#include "app/experiences/HabitatGaze.h"

#include "app/experiences/HabitatExperienceManager.h"

namespace app {

void HabitatGazeButton::OnFocusComplete() {
    ResetButton();
    if (habitatExperience) habitatExperience->ReturnToMenu();
}

void PlasticBagGaze::OnFocusComplete() {
    // Reset comes first, while the bag and its loading image still exist.
    ResetButton();
    engine::Destroy(sceneObject());
}

// ---- ocean regions ----

void OceanGazeButton::OnFirstFrame() { ResetOcean(); }

void OceanGazeButton::OnEnable() {
    if (tweener) tweener->onTweenFinished.Register(true, this, &OceanGazeButton::HighlightFinished);
}

void OceanGazeButton::OnDisable() {
    if (tweener) tweener->onTweenFinished.Register(false, this, &OceanGazeButton::HighlightFinished);
}

void OceanGazeButton::ShowHighlight(bool shown) {
    if (tweener && tweener->render) tweener->render->SetEnabled(shown);
}

void OceanGazeButton::OnFocusStart(engine::RaycastHit) {
    ShowHighlight(true);
    if (tweener) {
        tweener->StopTween();
        tweener->PlayForward();
    }
    if (oceanLabelTween) {
        oceanLabelTween->StopTween();
        oceanLabelTween->PlayForward();
    }
}

void OceanGazeButton::OnFocusEnd(engine::RaycastHit) {
    // The gaze also leaves when the habitat closes under it: nothing left to fade out then.
    if (!sceneObject()->activeInHierarchy()) {
        // Jumps straight to the unlit state, so the region is dark when the habitat opens again.
        ResetOcean();
        return;
    }
    if (oceanLabelTween) {
        oceanLabelTween->StopTween();
        oceanLabelTween->PlayBackward();
    }
    if (tweener) {
        tweener->StopTween();
        tweener->PlayBackward();
    }
}

void OceanGazeButton::HighlightFinished() {
    // The event also arrives after the forward tween, when the highlight must stay lit, hence the
    // direction check.
    if (tweener && tweener->GetDirection() == TweenDirection::Backward) ShowHighlight(false);
}

void OceanGazeButton::ResetOcean() {
    // The two tweens have different types; casting both to their FloatTweener base lets one loop
    // rewind them, skipping a missing one.
    for (auto* t : {static_cast<FloatTweener*>(tweener.get()), static_cast<FloatTweener*>(oceanLabelTween.get())}) {
        if (!t) continue;
        t->StopTween();
        t->SetToBeginning();
    }
    ShowHighlight(false);
}

void OceanManagers::CloseOceanTweens() {
    for (auto& ocean : oceans)
        if (ocean) ocean->ResetOcean();
}

}  // namespace app
