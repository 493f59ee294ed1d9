/*
 * Shows and hides the pop-up's object and raises the close event between hiding and resetting.
 */
#include "app/core/popups/PopUp.h"

namespace app {

void PopUp::Open(const std::string&) { sceneObject()->SetActive(true); }

void PopUp::Close(const std::string& data) {
    // A listener may destroy this pop-up during the event, so the reference is tested before Reset
    // touches it.
    engine::Ref<PopUp> self(this);
    sceneObject()->SetActive(false);
    onPopUpClosed.Invoke(this, data);
    if (self) Reset();
}

void PopUp::Reset() { sceneObject()->SetActive(false); }

}  // namespace app
