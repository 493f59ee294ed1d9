#pragma once
// Shows an object exactly while its toggle is on.
#include "VantorelUI/ToggleEventController.h"

namespace Vantorel::UI {

class ToggleLinkedObject : public engine::Component {
public:
    engine::Ref<engine::SceneObject> toggleObject;
    engine::Ref<ToggleEventController> toggleEventController;  // its own

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ToggleChanged(bool value);
    void Apply();
};

}  // namespace Vantorel::UI
