#pragma once
// Grabs the whole screen into "Screenshot<dd-MM-yyyy-HH-mm-ss>.png" in the persistent-data
// folder, bound to interface events in a scene.
#include "platform/engine.h"

#include <ctime>
#include <string>

namespace app {

class TakeScreenshot : public engine::Component {
public:
    void TakeAShot();
    static std::string FileName(const std::tm& localTime);

private:
    engine::Routine Shoot();
};

}  // namespace app
