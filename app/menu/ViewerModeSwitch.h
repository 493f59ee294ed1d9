#pragma once
// A control-type button of the gutter: switches to its mode and shows whether it is the
// selected one.
#include "app/core/Experience.h"
#include "platform/engine.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Image.h"

#include <memory>
#include <vector>

namespace app {

class MiniMenuController;

class ViewerModeSwitch : public engine::Component {
public:
    engine::Ref<MiniMenuController> miniMenuController;
    ExperienceControlType desiredControlType = ExperienceControlType::Phone;
    engine::Ref<engine::Image> backgroundImage;
    std::vector<std::shared_ptr<engine::Sprite>> buttonSprites;  // not selected, selected

    void SwitchToModeType();
    void ShowModeSelected(ExperienceControlType controlType);
};

}  // namespace app
