#pragma once
// What the video experience asks of the pieces around it: the reticle, the gaze input and the
// mini menu's gutter. One set per engine; each is installed by the component that provides it
// and is a no-op while none is installed, so the experience runs in scenes without them.
#include "platform/engine.h"

#include <functional>

namespace app {

// The reticle's experience states, in its own order.
enum class ReticleState { Menu = 0, Anatomy = 1, Habitat = 2, VRPlayer = 3, CubeMenu = 4, Quiz = 5, Other = 6 };

struct VideoCollaborators {
    std::function<void(ReticleState)> setReticleExperience;
    std::function<void()> activateReticle;
    std::function<void(bool withDelay)> deactivateReticle;
    std::function<void(bool allow)> setGazeInputAllowed;
    std::function<void(bool show)> showGutter;

    // The running engine's set.
    static VideoCollaborators& Get();

    void SetReticleExperience(ReticleState state) const;
    void ActivateReticle() const;
    void DeactivateReticle(bool withDelay) const;
    void SetGazeInputAllowed(bool allow) const;
    void ShowGutter(bool show) const;
};

}  // namespace app
