#pragma once
#include "VantorelUtils/MonoSingleton.h"

namespace app {

// The camera that experiences attach to their camera socket while they are open.
class ExperienceCamera : public Vantorel::Utils::MonoSingleton<ExperienceCamera> {
public:
    // Re-parents the camera under `socket` with an identity local pose.
    void SocketCamera(engine::Transform* socket);
};

}  // namespace app
