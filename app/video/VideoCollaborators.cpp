/*
 * Passes each request on to its installed callback. The test before each call matters because
 * calling an empty std::function throws, and since it is made on every call, a callback can be
 * installed or cleared between two requests.
 */
#include "app/video/VideoCollaborators.h"

namespace app {

VideoCollaborators& VideoCollaborators::Get() { return engine::Engine::Current().service<VideoCollaborators>(); }

void VideoCollaborators::SetReticleExperience(ReticleState state) const {
    if (setReticleExperience) setReticleExperience(state);
}

void VideoCollaborators::ActivateReticle() const {
    if (activateReticle) activateReticle();
}

void VideoCollaborators::DeactivateReticle(bool withDelay) const {
    if (deactivateReticle) deactivateReticle(withDelay);
}

void VideoCollaborators::SetGazeInputAllowed(bool allow) const {
    if (setGazeInputAllowed) setGazeInputAllowed(allow);
}

void VideoCollaborators::ShowGutter(bool show) const {
    if (showGutter) showGutter(show);
}

}  // namespace app
