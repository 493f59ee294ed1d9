#pragma once
// Implemented by a gaze button that can stop driving the gaze reticle while its panel is not
// fully shown; BubbleInAnimation switches it off while it shrinks and on when it grows.
namespace Vantorel::UI {

class IGazeReticleUpdater {
public:
    virtual ~IGazeReticleUpdater() = default;
    virtual void SetUpdateGazeReticle(bool update) = 0;
};

}  // namespace Vantorel::UI
