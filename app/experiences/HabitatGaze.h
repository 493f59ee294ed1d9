#pragma once
// The gaze targets of the habitat: the exit button, the plastic bags the user removes by
// looking at them, and the ocean regions that light up while looked at.
#include "app/experiences/ImageDwellButton.h"
#include "app/gaze/GazeButton.h"
#include "app/tween/InterfaceTweeners.h"
#include "app/tween/RenderTweeners.h"
#include "platform/engine.h"

#include <vector>

namespace app {

class HabitatExperienceManager;

// Goes back to the menu.
class HabitatGazeButton : public ImageDwellButton {
public:
    engine::Ref<HabitatExperienceManager> habitatExperience;

    void OnFocusComplete() override;
};

// A bag: a completed dwell takes it out of the scene.
class PlasticBagGaze : public ImageDwellButton {
public:
    PlasticBagGaze() { loadTime = 2; }

    void OnFocusComplete() override;
};

// A region of the ocean: its highlight and label fade in while it is looked at (no dwell).
class OceanGazeButton : public GazeButton {
public:
    engine::Ref<CanvasGroupColourTween> oceanLabelTween;
    engine::Ref<OceanShaderTween> tweener;

    void ResetOcean();

    void OnFocusStart(engine::RaycastHit hit) override;
    void OnFocusEnd(engine::RaycastHit hit) override;

    void OnFirstFrame() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowHighlight(bool shown);
    void HighlightFinished();
};

class OceanManagers : public engine::Component {
public:
    std::vector<engine::Ref<OceanGazeButton>> oceans;

    void CloseOceanTweens();
};

}  // namespace app
