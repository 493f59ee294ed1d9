/*
 * Keeps the list of registered toggles and enforces how many may be on. A toggle that turns on
 * reports to NotifyToggleOn, which switches the others off; EnsureValidState covers the opposite
 * case, where none is on.
 */
#include "platform/engine/ui/ToggleGroup.h"

#include "platform/engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // A copy, because a listener may enable or disable toggles and so change toggles_ during the
    // loop.
    auto others = toggles_;
    for (Toggle* t : others)
        if (t != toggle && t->isOn()) {
            // Forced off: the group rule that keeps one on does not apply while another is on.
            t->isOn_ = false;
            t->ShowGraphic();
            if (notify) t->onValueChanged.Invoke(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : toggles_)
        if (t->isOn()) on.push_back(t);
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    // Without this, Toggle::Set would refuse to switch off the last toggle that is on.
    allowSwitchOff = true;
    auto all = toggles_;
    for (Toggle* t : all) {
        if (notify) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = keep;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // A repeated registration keeps its old place, which matters because EnsureValidState picks
    // the front one.
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) { std::erase(toggles_, toggle); }

void ToggleGroup::EnsureValidState() {
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) toggles_.front()->SetIsOn(true);
}

void ToggleGroup::OnEnable() { EnsureValidState(); }
// Toggles built after the group have registered by now.
void ToggleGroup::OnFirstFrame() { EnsureValidState(); }

}  // namespace engine
