/*
 * Holds an on/off state and keeps it in step with a group. Clicks and setter calls go through Set,
 * while the group can also write the state directly to force a toggle off. A toggle is listed in
 * its group only while enabled: enabling registers it through SetGroup and disabling takes it out.
 */
#include "platform/engine/ui/Toggle.h"

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/ToggleGroup.h"

#include <algorithm>

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get(); old && registered_) old->UnregisterToggle(this);
    registered_ = false;
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        registered_ = true;
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group_.get();
    if (!on && g && g->isActiveAndEnabled() && isActiveAndEnabled() && !g->allowSwitchOff) {
        const auto& all = g->toggles();
        bool anotherOn = std::any_of(all.begin(), all.end(), [this](const Toggle* t) { return t != this && t->isOn_; });
        if (!anotherOn) on = true;  // the last one on stays on
    }
    // A refused switch-off ends here, because on was set back to true: no event and no redraw.
    if (on == isOn_) return;
    // Stored before the group is told, so the other toggles' events go out with this one already
    // on.
    isOn_ = on;
    if (on && g && g->isActiveAndEnabled() && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    SetGroup(group_.get());
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.get(); g && registered_) g->UnregisterToggle(this);
    registered_ = false;
}

}  // namespace engine
