#pragma once
// Shows and hides the gutter (the strip of controls at the screen's edge in Phone mode) and
// picks its portrait or landscape layout.
#include "VantorelUtils/MonoSingleton.h"
#include "app/core/Experience.h"
#include "platform/engine.h"

#include <optional>
#include <vector>

namespace app {

class GutterController;

class MiniMenuController : public Vantorel::Utils::MonoSingleton<MiniMenuController> {
public:
    enum class GutterOrientation { portrait = 0, landscape = 1 };
    static constexpr float kDisplayDelay = 0.5f;  // seconds of unscaled time

    engine::Ref<engine::SceneObject> gutterParent;
    std::vector<engine::Ref<GutterController>> gutterControllers;  // by GutterOrientation

    // Phone mode only: shows the gutter in the layout of the current screen orientation.
    void EnableUI();
    void DisableUI();
    void ViewerModeSwitched(ExperienceControlType controlType);

    // The layout for a screen orientation; none for an undetermined one.
    static std::optional<GutterOrientation> LayoutFor(engine::ScreenOrientation orientation);
    void OrientationChanged(engine::ScreenOrientation orientation);
    void ApplyLayout(GutterOrientation layout);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RegisterDelegates(bool add);
    void ControlTypeChanged(ExperienceControlType controlType);
};

}  // namespace app
