#pragma once
// Keeps a camera canvas on the camera rig's active camera, so that it is drawn in front of that
// camera (once per eye in stereo) wherever its parent has been moved.
#include "platform/engine.h"
#include "platform/engine/ui/Canvas.h"

namespace content {

class ActiveCameraCanvas : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void CameraSwitched(engine::Camera* camera);
};

}  // namespace content
