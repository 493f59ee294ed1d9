/*
 * Supplies the base pointer's ray, its end-of-processing step and the test of whether it is over
 * something usable. That test reads the current raycast and the hovered list from the event
 * record.
 */
#include "VantorelEventSystem/Pointer.h"

#include "VantorelEventSystem/PointerEventHandlers.h"

namespace Vantorel::Events {
namespace {
using engine::SceneObject;

const IValidPointer* ValidatorOf(const SceneObject* o) { return o ? o->GetComponent<IValidPointer>() : nullptr; }
}  // namespace

Ray Pointer::GetRay(int) { return Ray(engine::Vec3::zero); }

void Pointer::OnProcess() {
    // Listeners run before the flags are cleared, so they can still see this frame's press and
    // release.
    onProcessed.Invoke();
    pressed = false;
    released = false;
}

bool Pointer::IsValid() const {
    if (!enabled) return false;
    if (!needsValidation) return true;

    SceneObject* current = data->pointerCurrentRaycast.sceneObject.get();
    // The first validator found gives the verdict, even a negative one, and validTypes is then not
    // consulted. The object hit comes before the hovered ones.
    if (const IValidPointer* v = ValidatorOf(current)) return v->IsValidPointer(*this);
    for (const engine::Ref<SceneObject>& h : data->hovered)
        if (const IValidPointer* v = ValidatorOf(h.get())) return v->IsValidPointer(*this);

    auto usable = [this](const SceneObject* o) {
        // One matching kind is enough; with an empty validTypes nothing is usable.
        for (EventHandlerKind kind : validTypes)
            if (kind(o)) return true;
        return false;
    };
    if (!current || triggersEvents) {
        if (current && usable(current)) return true;
        for (const engine::Ref<SceneObject>& h : data->hovered)
            if (usable(h.get())) return true;
        return false;
    }
    // A pointer that sends nothing hovers nothing: judge the hit's own hierarchy.
    for (const SceneObject* o = current; o; o = o->parentObject())
        if (usable(o)) return true;
    return false;
}

}  // namespace Vantorel::Events
