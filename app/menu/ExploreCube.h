#pragma once
// Opens the cube's web page in the system browser (bound to a button).
#include "platform/engine.h"

#include <string>

namespace app {

class ExploreCube : public engine::Component {
public:
    std::string exploreCubeURL;

    void OpenExploreCubePage() { engine::Application::OpenURL(exploreCubeURL); }
};

}  // namespace app
