#pragma once
// The Phone-mode shutter button: shown only in Phone mode; a press squeezes its ring and
// dims it briefly. The ring's radius is half the width of its rectangle.
#include "app/core/Experience.h"
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"

namespace app {

class FakeScreenshotButton : public engine::Component {
public:
    engine::Ref<engine::Button> screenshotButton;
    engine::Ref<engine::SceneObject> buttonParent;
    engine::Ref<engine::Image> image;

    void OnEnable() override;
    void OnDisable() override;

    float radius() const;
    void SetRadius(float radius);

private:
    void ControlTypeChanged(ExperienceControlType type);
    void Clicked();
};

}  // namespace app
