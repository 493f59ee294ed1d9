/*
 * Sets the field's shouldHideMobileInput on each enable, to true only on iPhonePlayer.
 */
#include "VantorelUI/ToggleMobileInput.h"

#include "platform/engine/Application.h"

namespace Vantorel::UI {

void ToggleMobileInput::OnEnable() {
    if (inputField)
        inputField->shouldHideMobileInput = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer;
}

}  // namespace Vantorel::UI
