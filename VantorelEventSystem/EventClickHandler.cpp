/*
 * Keeps a list of click handlers and calls InvokeClick on those still alive in any frame where
 * mouse button 0 is released.
 */
#include "VantorelEventSystem/EventClickHandler.h"

#include "platform/engine/Input.h"

#include <algorithm>

namespace Vantorel::Events {

// Duplicates are not filtered: a handler added twice is clicked twice per tap and needs two
// removals.
void EventClickHandler::AddGazeHandler(IGlobalClickHandler* handler) { gazeHandlers_.emplace_back(handler); }

void EventClickHandler::RemoveGazeHandler(IGlobalClickHandler* handler) {
    auto it = std::find(gazeHandlers_.begin(), gazeHandlers_.end(), handler);
    if (it != gazeHandlers_.end()) gazeHandlers_.erase(it);
}

void EventClickHandler::OnFrame() {
    if (gazeHandlers_.empty() || !engine::Input::GetMouseButtonUp(0)) return;
    // A clicked control usually removes itself from the list.
    std::vector<engine::Ref<IGlobalClickHandler>> handlers = gazeHandlers_;
    for (const engine::Ref<IGlobalClickHandler>& h : handlers)
        if (IGlobalClickHandler* handler = h.get()) handler->InvokeClick();
}

}  // namespace Vantorel::Events
