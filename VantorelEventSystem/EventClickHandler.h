#pragma once
// Turns a screen tap into a click on the gaze controls that registered for it (those gazed at
// that allow instant clicks).
#include "VantorelEventSystem/PointerEventHandlers.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

#include <vector>

namespace Vantorel::Events {

class EventClickHandler : public engine::Component {
public:
    void AddGazeHandler(IGlobalClickHandler* handler);
    void RemoveGazeHandler(IGlobalClickHandler* handler);
    const std::vector<engine::Ref<IGlobalClickHandler>>& gazeHandlers() const { return gazeHandlers_; }

    void OnFrame() override;

private:
    std::vector<engine::Ref<IGlobalClickHandler>> gazeHandlers_;
};

}  // namespace Vantorel::Events
