#pragma once
#include "platform/engine.h"

#include <string>
#include <vector>

namespace app {

// Requests one of its pairings by index (bound to scene controls).
class LoadScene : public engine::Component {
public:
    std::vector<std::string> sceneNames;
    int chosenBuildIndex = 0;
    bool requirePairing = false;
    bool async = true;

    // Does nothing when `chosenBuildIndex` is outside `sceneNames`.
    void StartSceneLoad();
};

}  // namespace app
