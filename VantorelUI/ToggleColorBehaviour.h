#pragma once
// Tints a toggle's graphics per state, with the active colours while the toggle is on.
#include "VantorelUI/ColorData.h"
#include "VantorelUI/ColorDataBehaviour.h"
#include "VantorelUI/ToggleEventController.h"

namespace Vantorel::UI {

class ToggleColorBehaviour : public ColorDataBehaviour<ToggleColorData> {
public:
    std::vector<ToggleColorData> colorData;
    engine::Ref<ToggleEventController> toggleEventController;  // on this object when not set

    // Every entry shows its active colours or not; then the state is shown again.
    void SetDataActive(bool isOn);

    void OnEnable() override;
    void OnDisable() override;

protected:
    std::vector<ToggleColorData>& GetColors() override { return colorData; }
    const SelectableEventController* Controller() const override { return toggleEventController.get(); }

private:
    void RegisterDelegates(bool add);
};

}  // namespace Vantorel::UI
