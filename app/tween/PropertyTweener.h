#pragma once
// The pattern every property tweener shares: at the start of a play it reads the driven
// property and, when that already equals the play's target, jumps to that end without an
// update or a finish; every value is written to the property. A tweener whose target object
// is missing or destroyed reads nothing and writes nothing.
#include "app/tween/ValueTweeners.h"

#include <optional>

namespace app {

template <typename ValueTweener>
class PropertyTweener : public ValueTweener {
public:
    using T = typename ValueTweener::ValueType;

protected:
    // The property's value, or none while there is nothing to drive.
    virtual std::optional<T> ReadProperty() = 0;
    virtual void WriteProperty(const T& value) = 0;

    void OnTweenStart() override {
        const std::optional<T> property = ReadProperty();
        if (property && this->JumpToTargetIfReached(*property)) return;
        ValueTweener::OnTweenStart();
    }
    void OnValueSet(T valueSet) override { WriteProperty(valueSet); }
};

}  // namespace app
