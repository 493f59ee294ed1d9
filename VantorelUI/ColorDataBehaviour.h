#pragma once
// A state behaviour that shows each state as colours on a list of graphics.
#include "VantorelUI/SelectableEventController.h"
#include "VantorelUI/UIEventDataBehaviour.h"
#include "platform/engine/Application.h"
#include "platform/engine/ui/Selectable.h"

#include <vector>

namespace Vantorel::UI {

template <typename T>
class ColorDataBehaviour : public UIEventDataBehaviour {
public:
    void ApplyState(State state) override {
        const float fade = engine::Application::isPlaying() ? duration : 0.f;
        for (T& entry : GetColors()) entry.SetState(state, fade);
    }

    // The groups allow it and so does the control's own flag.
    bool IsInteractable() const override {
        const SelectableEventController* controller = Controller();
        const engine::Selectable* control = controller ? controller->selectable.get() : nullptr;
        return m_GroupsAllowInteraction && (!control || control->interactable());
    }

    void OnDestroy() override {
        for (T& entry : GetColors()) entry.StopFade();
        UIEventDataBehaviour::OnDestroy();
    }

protected:
    virtual std::vector<T>& GetColors() = 0;
    virtual const SelectableEventController* Controller() const = 0;
};

}  // namespace Vantorel::UI
