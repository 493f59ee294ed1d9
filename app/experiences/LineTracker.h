#pragma once
// A line from a point of interest to its label, kept joined as either moves.
#include "platform/engine.h"
#include "platform/engine/render/LineRenderer.h"

namespace app {

class LineTracker : public engine::Component {
public:
    engine::Ref<engine::SceneObject> pointOfInterest;
    engine::Ref<engine::SceneObject> displayLabel;
    engine::Color lineStartColor = engine::Color::White();
    engine::Color lineEndColor = engine::Color::White();
    float lineWidth = 0.05f;
    engine::Ref<engine::LineRenderer> lineDisplay;  // created on the first frame

    void OnFirstFrame() override;
    void OnAfterFrame() override;
};

}  // namespace app
