#pragma once
// Keeps a control interactable exactly while at least one of the listed toggles is on (a
// submit button behind a set of choices).
#include "VantorelUI/SelectableEventController.h"
#include "VantorelUI/ToggleEventController.h"

#include <vector>

namespace Vantorel::UI {

class ButtonInteractableToggleIsOn : public engine::Component {
public:
    std::vector<engine::Ref<ToggleEventController>> toggles;
    engine::Ref<SelectableEventController> selectableEventController;  // its own

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void CheckToggles(bool changed);
    void Check();
};

}  // namespace Vantorel::UI
