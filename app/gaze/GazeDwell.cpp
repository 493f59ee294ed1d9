/*
 * Asks for mouse button 0 first and reads touch 0 only when a touch exists.
 */
#include "app/gaze/GazeDwell.h"

namespace app {

bool PrimaryPointerPressedThisFrame() {
    if (engine::Input::GetMouseButtonDown(0)) return true;
    return engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
}

}  // namespace app
