#pragma once
// The Phone-mode shutter button: shown only in Phone mode; a press squeezes its ring (a
// circle of the shape kit) and dims it briefly.
#include "app/core/Experience.h"
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/shapes.h"

namespace app {

class FakeScreenshotButton : public engine::Component {
public:
    engine::Ref<engine::Button> screenshotButton;
    engine::Ref<engine::SceneObject> buttonParent;
    engine::Ref<platform::Circle> image;

    void OnEnable() override;
    void OnDisable() override;

    float radius() const;
    void SetRadius(float radius);

private:
    void ControlTypeChanged(ExperienceControlType type);
    void Clicked();
};

}  // namespace app
