/*
 * Keeps the engine's enabled event systems and which of them is current, and drives the current
 * one every frame. OnFrame calls Process, which hands the frame to an input module. RaycastAll
 * merges the hits of the enabled raycasters into one sorted list, and SetSelectedObject tells the
 * old and new objects about a change of selection.
 */
#include "platform/engine/ui/EventSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/EventDispatch.h"
#include "platform/engine/ui/InputModule.h"
#include "platform/engine/ui/Raycaster.h"

#include <algorithm>

namespace engine {
namespace {
struct EventSystems {
    std::vector<EventSystem*> enabled;
    EventSystem* current = nullptr;
};
EventSystems& Systems() { return Engine::Current().service<EventSystems>(); }
}  // namespace

EventSystem* EventSystem::current() { return Engine::TryCurrent() ? Systems().current : nullptr; }

void EventSystem::SetCurrent(EventSystem* system) { Systems().current = system; }

void EventSystem::SetSelectedObject(SceneObject* selected, BaseEventData* eventData) {
    if (selecting_) {
        Log::Error("Selecting '{}' while already selecting", selected ? selected->name() : "nothing");
        return;
    }
    if (selected_.get() == selected) return;
    BaseEventData fallback(this);
    BaseEventData& data = eventData ? *eventData : fallback;
    // Handlers can call back into this method; the flag refuses that, so selected_ cannot change
    // between the two events. During OnDeselect the old object is still the selected one, and
    // during OnSelect the new one is.
    selecting_ = true;
    EventDispatch::Execute(selected_.get(), data, &IDeselectHandler::OnDeselect);
    selected_ = selected;
    EventDispatch::Execute(selected, data, &ISelectHandler::OnSelect);
    selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    // By index: the list is live, and a raycaster may be enabled or disabled meanwhile.
    const std::vector<Raycaster*>& raycasters = Raycaster::enabledRaycasters();
    for (std::size_t i = 0; i < raycasters.size(); ++i)
        if (raycasters[i]->isActiveAndEnabled()) raycasters[i]->Raycast(eventData, results);
    // Stable, so hits that compare equal stay in the order the raycasters added them.
    std::stable_sort(results.begin(), results.end(), RaycastResult::SortsBefore);
}

void EventSystem::Process() {
    // Every enabled system gets OnFrame, but just the current one may process input.
    if (current() != this) return;
    for (InputModule* m : GetComponents<InputModule>())
        if (m->enabled()) {
            m->Process();
            return;
        }
}

void EventSystem::OnEnable() {
    auto& s = Systems();
    s.enabled.push_back(this);
    if (!s.current) s.current = this;
}

void EventSystem::OnDisable() {
    if (!Engine::TryCurrent()) return;
    auto& s = Systems();
    std::erase(s.enabled, this);
    // The longest enabled system takes over: with A, B and C enabled in that order, disabling a
    // current A makes B current.
    if (s.current == this) s.current = s.enabled.empty() ? nullptr : s.enabled.front();
}

void EventSystem::OnFirstFrame() {
    if (firstSelected) SetSelectedObject(firstSelected.get());
}

void EventSystem::OnFrame() { Process(); }

}  // namespace engine
