#pragma once
// The scenes the sample videos are filmed in, built from the generated models: a reef seen
// from the middle (a humpback circling, schools of fish, kelp and coral on the sea floor,
// light shafts and caustics from the surface), and the humpback turning before a camera as
// in an anatomy lesson.
#include "platform/engine.h"

namespace scene_video {

// Rocks the object about its local axes and back, as kelp sways in a swell.
class Sway : public engine::Component {
public:
    engine::Vector3 amplitude{0, 0, 8};  // degrees either way
    float period = 6.f;                  // seconds
    float phase = 0.f;                   // fraction of a period

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Quaternion rest_{1, 0, 0, 0};
    float time_ = 0;
};

// The point the reef is filmed from.
inline const engine::Vector3 kReefEye{0, 1.6f, 0};
// Builds the reef around kReefEye; one lap of the whale takes `lapSeconds`.
void BuildReef(float lapSeconds);

// Builds the turning whale and returns the camera that films it (disabled: it is drawn by hand);
// one turn takes `turnSeconds`.
engine::Camera* BuildAnatomyWhale(float turnSeconds);

}  // namespace scene_video
