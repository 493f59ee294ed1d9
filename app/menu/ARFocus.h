#pragma once
// Keeps the device camera in continuous auto-focus whenever the AR runtime starts or resumes.
#include "platform/engine.h"

namespace app {

class ARFocus : public engine::Component {
public:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void Focus();
    void Paused(bool paused);
};

}  // namespace app
