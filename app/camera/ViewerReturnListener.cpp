/*
 * Checks the key each frame, but only in Goggles mode, so the same key is left alone in Phone
 * mode.
 */
#include "app/camera/ViewerReturnListener.h"

#include "app/core/BuildSetup.h"

namespace app {

void ViewerReturnListener::OnFrame() {
    BuildSetup* build = BuildSetup::Instance();
    if (build->controlType() != ExperienceControlType::Goggles) return;
    if (!engine::Input::GetKeyDown(keyToListenFor)) return;
    build->SetControlType(ExperienceControlType::Phone);
    onVRDisabled.Invoke();
}

}  // namespace app
