/*
 * Binds each button that is present to one focus mode when the panel is created.
 */
#include "app/camera/FocusTest.h"

#include "platform/ar.h"

namespace app {

void FocusTest::OnCreate() {
    const std::pair<engine::Ref<engine::Button>, ar::FocusMode> bindings[] = {
        {normal, ar::FocusMode::Normal},
        {trigger, ar::FocusMode::TriggerAuto},
        {continuous, ar::FocusMode::ContinuousAuto},
        {infinity, ar::FocusMode::Infinity},
        {macro, ar::FocusMode::Macro},
    };
    for (const auto& [button, mode] : bindings) {
        if (!button) continue;
        // Clearing first leaves the focus action as the button's sole handler, which also drops
        // handlers added to it earlier.
        button->onClick.Clear();
        // An init-capture: clang 14 cannot capture a structured binding itself.
        button->onClick.Add(this, [mode = mode] { ar::SetFocusMode(mode); });
    }
}

}  // namespace app
