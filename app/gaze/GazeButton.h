#pragma once
// The base of every gaze button. The gaze input manager finds it on the object a gaze hit
// reports (not on parents or children) and calls the three focus operations; a member calls its
// own OnFocusComplete from its dwell or its tap shortcut, and others call ResetButton to clear it.
#include "platform/engine.h"

namespace app {

class GazeButton : public engine::Component {
public:
    virtual void OnFocusStart(engine::RaycastHit /*hit*/) {}
    virtual void OnFocusHeld(engine::RaycastHit /*hit*/) {}
    virtual void OnFocusEnd(engine::RaycastHit /*hit*/) {}
    virtual void OnFocusComplete() {}
    virtual void ResetButton() {}
};

}  // namespace app
