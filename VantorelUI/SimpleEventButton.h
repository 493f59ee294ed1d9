#pragma once
// Clicks its button when the pointer enters or leaves it.
#include "VantorelUI/ButtonEventController.h"
#include "platform/engine/ui/EventHandlers.h"

namespace Vantorel::UI {

class SimpleEventButton : public engine::Component,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerExitHandler {
public:
    bool useOnEnter = true;
    bool useOnExit = true;
    engine::Ref<ButtonEventController> buttonEventController;  // on this object when not set

    void OnCreate() override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
};

}  // namespace Vantorel::UI
