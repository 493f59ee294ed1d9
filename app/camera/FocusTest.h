#pragma once
// A test panel whose buttons set the device camera's focus mode.
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"

namespace app {

class FocusTest : public engine::Component {
public:
    engine::Ref<engine::Button> normal;
    engine::Ref<engine::Button> trigger;
    engine::Ref<engine::Button> continuous;
    engine::Ref<engine::Button> infinity;
    engine::Ref<engine::Button> macro;

    void OnCreate() override;
};

}  // namespace app
