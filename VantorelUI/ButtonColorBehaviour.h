#pragma once
// Tints a button's graphics per state, following its controller's interactability.
#include "VantorelUI/ButtonEventController.h"
#include "VantorelUI/ColorData.h"
#include "VantorelUI/ColorDataBehaviour.h"

namespace Vantorel::UI {

class ButtonColorBehaviour : public ColorDataBehaviour<ColorData> {
public:
    std::vector<ColorData> colorData;
    engine::Ref<ButtonEventController> buttonEventController;  // on this object when not set

    void OnEnable() override;
    void OnDisable() override;

protected:
    std::vector<ColorData>& GetColors() override { return colorData; }
    const SelectableEventController* Controller() const override { return buttonEventController.get(); }
};

}  // namespace Vantorel::UI
