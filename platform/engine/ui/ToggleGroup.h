#pragma once
// Toggles of which at most one is on at a time (exactly one unless allowSwitchOff).
#include "platform/engine/Component.h"

#include <vector>

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    const std::vector<Toggle*>& toggles() const { return toggles_; }

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Without allowSwitchOff, turns the first toggle on when none is.
    void EnsureValidState();

    void OnEnable() override;
    void OnFirstFrame() override;

private:
    std::vector<Toggle*> toggles_;
};

}  // namespace engine
