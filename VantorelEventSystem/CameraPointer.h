#pragma once
// A gaze pointer along the forward direction of the object it sits on. It hovers and gazes but
// never presses.
#include "VantorelEventSystem/RangePointer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

#include <memory>

namespace Vantorel::Events {

class PointerRenderer;
class TouchableEventSystem;

class CameraPointer : public engine::Component {
public:
    engine::Ref<PointerRenderer> pointerRenderer;  // optional
    unsigned rangedPointerLayers = engine::Layers::kEverything;

    RangePointer* rangedPointer() const { return rangedPointer_.get(); }

    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<RangePointer> rangedPointer_;  // created on the first enable
    engine::Ref<TouchableEventSystem> system_;
};

}  // namespace Vantorel::Events
