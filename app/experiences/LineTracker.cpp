/*
 * Draws a two-point line between two scene objects, adding the renderer on the first frame and
 * rewriting its ends after each frame.
 */
#include "app/experiences/LineTracker.h"

#include "platform/engine/render/Material.h"

using namespace engine;

namespace app {

void LineTracker::OnFirstFrame() {
    auto* line = sceneObject()->AddComponent<LineRenderer>();
    line->startColor = lineStartColor;
    line->endColor = lineEndColor;
    line->startWidth = lineWidth;
    line->endWidth = lineWidth;
    line->SetPositionCount(2);
    line->SetSharedMaterial(Material::Create("Unlit/Textured", "LabelLine"));
    lineDisplay = line;
}

void LineTracker::OnAfterFrame() {
    if (!lineDisplay) return;
    // The ends are written separately: if one object is missing, its end keeps its last position.
    if (pointOfInterest) lineDisplay->SetPosition(0, pointOfInterest->transform().position());
    if (displayLabel) lineDisplay->SetPosition(1, displayLabel->transform().position());
}

}  // namespace app
