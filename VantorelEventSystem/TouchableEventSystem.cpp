/*
 * Turns each pointer's rays into engine pointer events. Process runs the removed pointers once
 * more, then the listed ones, then updates the selected object; ProcessPointer casts, picks one
 * winning hit and dispatches press, release, enter and exit, and drag in that order. The hit and
 * pose lists and the borrowed canvas cameras are shared scratch state, cleared for each pointer,
 * and a pose must keep the same index as its hit. Handlers run in the middle of this work and may
 * destroy objects, so references are held in Ref and read again after dispatches. OnCreate must
 * have run before any casting, since it makes the camera and looks up the raycaster list.
 */
#include "VantorelEventSystem/TouchableEventSystem.h"

#include "VantorelEventSystem/PointerEventHandlers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/EventDispatch.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/PointerInputModule.h"

#include <algorithm>
#include <cmath>

namespace Vantorel::Events {

using engine::Camera;
using engine::Canvas;
using engine::PointerEventData;
using engine::RaycastResult;
using engine::SceneObject;
using engine::Vector3;
namespace Dispatch = engine::EventDispatch;

engine::Ref<TouchableEventSystem> TouchableEventSystem::m_Instance;

TouchableEventSystem::CameraMemento::CameraMemento(const Camera& camera)
    : pose{camera.transform().position(), camera.transform().rotation()}, nearClipPlane(camera.nearClipPlane) {}

void TouchableEventSystem::CameraMemento::ApplyTo(Camera& camera) const {
    camera.transform().SetPositionAndRotation(pose.position, pose.rotation);
    camera.nearClipPlane = nearClipPlane;
}

// The active check runs only during the search, so a system already remembered is returned even if
// it has since been disabled. With several active systems the first one found wins.
TouchableEventSystem* TouchableEventSystem::Instance() {
    if (!m_Instance && engine::Engine::TryCurrent())
        for (TouchableEventSystem* s : SceneObject::FindObjectsOfType<TouchableEventSystem>())
            if (s->isActiveAndEnabled()) {
                m_Instance = s;
                break;
            }
    return m_Instance.get();
}

// The flag is stored even when there is no raycaster yet; OnCreate applies it when it makes one.
void TouchableEventSystem::SetPhysicsRaycast(bool on) {
    m_PhysicsRaycast = on;
    if (physicsRaycaster_) physicsRaycaster_->SetEnabled(on);
}

// Disabling the pointer stops its input from being read again, and the removed list keeps it alive
// until the next Process. A pointer that is not listed is ignored, so removing twice does nothing.
void TouchableEventSystem::RemovePointer(const Pointer* pointer) {
    auto it = std::find_if(pointers.begin(), pointers.end(),
                           [pointer](const std::shared_ptr<Pointer>& p) { return p.get() == pointer; });
    if (it == pointers.end()) return;
    (*it)->enabled = false;
    removedPointers_.push_back(std::move(*it));
    pointers.erase(it);
}

void TouchableEventSystem::OnCreate() {
    SceneObject* o = SceneObject::Create("RaycastCamera", &transform());
    Camera* camera = o->AddComponent<Camera>();
    camera->stereoTargetEye = engine::StereoTargetEye::None;
    camera->SetEnabled(false);  // it only casts, never renders
    raycastCamera_ = camera;
    physicsRaycaster_ = o->AddComponent<engine::PhysicsRaycaster>();
    physicsRaycaster_->SetEnabled(m_PhysicsRaycast);
    raycasters_ = &engine::Raycaster::enabledRaycasters();
    sortsBefore_ = &RaycastResult::SortsBefore;
}

// Only the remembered system clears the reference; destroying another one leaves it as it is.
void TouchableEventSystem::OnDestroy() {
    if (m_Instance.get() == this) m_Instance.Reset();
}

void TouchableEventSystem::Process() {
    EventSystem* previous = EventSystem::current();
    EventSystem::SetCurrent(this);
    Camera* camera = raycastCamera_.get();
    if (camera) {
        engine::Ref<TouchableEventSystem> alive(this);  // a handler may destroy the system itself
        CameraMemento memento(*camera);
        // A hit closer than the near plane could be clipped away, and fingers work right at the
        // surface, so the plane is brought almost to the camera.
        camera->nearClipPlane = 0.001f;
        // The list is taken out before the loop, so a pointer that a handler removes meanwhile
        // goes into the fresh list and waits for the next Process instead of changing the list
        // being walked.
        for (const std::shared_ptr<Pointer>& removed : std::exchange(removedPointers_, {}))
            if (alive) ProcessPointer(*removed);
        // An index with the size read each turn stays usable when a handler adds or removes
        // pointers, where an iterator could be left dangling.
        for (std::size_t i = 0; i < pointers.size() && alive; ++i) {
            std::shared_ptr<Pointer> pointer = pointers[i];  // alive through its own processing
            ProcessPointer(*pointer);
        }
        if (SceneObject* selected = alive ? currentSelectedObject() : nullptr) {
            engine::BaseEventData selectedData(this);
            Dispatch::Execute(selected, selectedData, &engine::IUpdateSelectedHandler::OnUpdateSelected);
        }
        // Both are tested because a handler may have destroyed the system or just its camera;
        // alive comes first so that no member of a destroyed system is read.
        if (alive && raycastCamera_) memento.ApplyTo(*camera);
    }
    EventSystem::SetCurrent(previous);
}

// Hits of all the pointer's rays compete in one list. A disabled pointer casts nothing, so its hit
// is null, which ends what it was hovering and pressing.
void TouchableEventSystem::ProcessPointer(Pointer& pointer) {
    PointerEventData& data = *pointer.data;
    data.eventSystem = this;
    float maxDistance = std::numeric_limits<float>::max();
    float touchThrough = 0;
    auto* push = dynamic_cast<PushPointerEventData*>(&data);
    if (push) {
        // A push pointer only sees surfaces within hoverDistance, while other pointers have no
        // limit unless their ray has a length.
        maxDistance = hoverDistance;
        touchThrough = maxPushDistance;
        ResetHeldPush(*push);
    }
    raycastResults.clear();
    raycastPoses.clear();
    worldCamerasToRestore.clear();

    if (pointer.enabled) pointer.ReadInput();
    bool pressed = pointer.pressed;
    bool released = pointer.released;
    if (pointer.enabled) {
        for (int i = 0; i < pointer.GetRayCount(); ++i) {
            Ray ray = pointer.GetRay(i);
            if (ray.length > 0) maxDistance = ray.length;
            CastRay(data, ray, maxDistance, touchThrough, pointer.layermask);
        }
    } else {
        pressed = false;
        // A release is made up only if something is held, so a disabled pointer does not send a
        // stray one.
        released = data.pointerPress() != nullptr;
    }

    if (raycastResults.empty()) {
        data.pointerCurrentRaycast.Clear();
    } else {
        // A scan for the best index, rather than a sort, keeps the hits lined up with their poses.
        // On a tie the earlier hit stays.
        std::size_t best = 0;
        for (std::size_t i = 1; i < raycastResults.size(); ++i)
            if (sortsBefore_(raycastResults[i], raycastResults[best])) best = i;
        data.pointerCurrentRaycast = raycastResults[best];
        // Casting left the camera at the last raycaster's pose. Handlers that look through it need
        // the pose that produced the winning hit.
        PlaceRaycastCamera(raycastPoses[best]);
    }
    // Read again after every dispatch: a handler may destroy what the pointer is over.
    const engine::Ref<SceneObject> hit = data.pointerCurrentRaycast.sceneObject;

    bool sendsEvents = true;
    // A pointer that may not trigger events still has to let go of what it holds: the press is
    // released with its click cancelled. With nothing held, no events are sent at all.
    if (!pointer.triggersEvents) {
        if (data.pointerPress()) {
            data.eligibleForClick = false;
            pressed = false;
            released = true;
        } else {
            sendsEvents = false;
        }
    } else if (push) {
        ProcessPush(*push, hit.get(), pressed, released);
    }

    if (sendsEvents) {
        // Press comes before release, so a tap that starts and ends within one frame still goes
        // through both steps.
        if (pressed) ProcessPress(data, hit.get());
        if (released) ProcessRelease(data, hit.get());
        HandlePointerExitAndEnter(data, hit.get());
        ProcessDrag(data);
    }
    // The canvases keep the raycast camera until the events are sent, so handlers that convert
    // positions through the canvas camera see the view the hit was found in.
    RestoreCanvasCameras();
    if (pointer.enabled) pointer.OnProcess();
}

// ---- casting ----

void TouchableEventSystem::CastRay(PointerEventData& data, const Ray& ray, float maxDistance, float touchThrough,
                                   unsigned layerMask) {
    // A ray with a non-finite part (a broken pose or device reading) points nowhere.
    if (!engine::Math::IsFinite(ray.position) || (ray.direction && !engine::Math::IsFinite(*ray.direction)) ||
        std::isnan(ray.length) || !std::isfinite(ray.previousDistance))
        return;
    Camera& camera = *raycastCamera_;
    // A zero direction counts as none: the ray is then a point, such as a fingertip, and each
    // raycaster gets an orientation of its own below.
    const bool hasDirection = ray.direction && *ray.direction != engine::Vec3::zero;
    const Vector3 direction = hasDirection ? *ray.direction : engine::Vec3::zero;
    auto* mouse = dynamic_cast<MousePointerEventData*>(&data);
    if (mouse) {
        // The mouse's screen position only maps to the same ray if the raycast camera has the
        // field of view of the mouse's camera.
        if (Camera* mouseCamera = mouse->mouseCamera.get()) camera.fieldOfView = mouseCamera->fieldOfView;
    } else {
        // Other pointers aim by moving the camera, so their screen position is always its centre.
        Vector3 centre = camera.ViewportToScreenPoint({0.5f, 0.5f, 0});
        data.position = {centre.x, centre.y};
    }

    // Hits from earlier rays of this pointer are already filtered and adjusted; the steps after
    // the loop must touch only those from this index on.
    const std::size_t first = raycastResults.size();
    const std::vector<engine::Raycaster*>& raycasters = *raycasters_;
    for (std::size_t i = 0; i < raycasters.size(); ++i) {
        engine::Raycaster* raycaster = raycasters[i];
        if (!raycaster->isActiveAndEnabled()) continue;
        Vector3 offset = engine::Vec3::zero;
        engine::Quaternion orientation;
        auto* graphic = dynamic_cast<engine::GraphicRaycaster*>(raycaster);
        // Other raycasters cast through their own camera, which does not follow the pointer's
        // ray: only those seeing through the raycast camera can be placed on it.
        if (!graphic && raycaster->eventCamera() != &camera) continue;
        auto* physics = dynamic_cast<engine::PhysicsRaycaster*>(raycaster);
        if (graphic) {
            Canvas* canvas = graphic->canvas();
            if (!canvas) continue;
            // The canvas must look through the raycast camera before the cast, or its raycaster
            // would test the view of its own camera.
            BorrowCanvasCamera(*canvas);
            engine::Quaternion canvasRotation = canvas->transform().rotation();
            // The camera backs off from the canvas by touchThrough, so a point already pushed
            // through still has the surface in front of it. With 0.05, a point 0.02 behind the
            // surface is cast from 0.03 in front of it.
            offset = canvasRotation * engine::Vec3::back * touchThrough;
            orientation = hasDirection ? engine::Math::LookRotation(direction) : canvasRotation;
        } else if (hasDirection) {
            orientation = engine::Math::LookRotation(direction);
        } else {
            // A point has no direction for a physics cast, so it looks along the line from the
            // main camera through the point.
            Camera* main = Camera::main();
            Vector3 from = main ? main->transform().position() : engine::Vec3::zero;
            orientation = engine::Math::LookRotation(ray.position - from);
        }
        Pose pose = mouse ? mouse->GetMouseCameraPose() : Pose{ray.position + offset, orientation};

        // The raycaster is shared by all pointers, so its mask is swapped for this pointer's
        // layers during the cast and then put back.
        unsigned savedMask = physics ? physics->eventMask : 0;
        if (physics) physics->eventMask = layerMask;
        PlaceRaycastCamera(pose);
        std::size_t before = raycastResults.size();
        raycaster->Raycast(data, raycastResults);
        // One copy of the pose is added per new hit. If 2 hits were listed and the raycaster adds
        // 3, the poses at indexes 2 to 4 belong to them.
        raycastPoses.insert(raycastPoses.end(), raycastResults.size() - before, pose);
        if (physics) physics->eventMask = savedMask;
    }

    // This must run before AdjustNewHits, which uses each hit's sceneObject without a check. The
    // mask has one bit per layer: mask 4 keeps only layer 2.
    RemoveNewHitsIf(first, [layerMask](const RaycastResult& r) {
        return !r.sceneObject || (layerMask & (1u << r.sceneObject->layer())) == 0;
    });
    AdjustNewHits(first, data, ray, touchThrough);
    // The limit applies to the adjusted distance: a push cast at 0.13 with a touchThrough of 0.05
    // counts as 0.08 and passes a limit of 0.1. previousDistance is added only afterwards, so the
    // limit covers this ray alone while the ordering sees the whole path: 0.5 along a ray that
    // follows 2 units ranks as 2.5.
    RemoveNewHitsIf(first, [maxDistance](const RaycastResult& r) { return r.distance > maxDistance; });
    for (std::size_t i = first; i < raycastResults.size(); ++i) raycastResults[i].distance += ray.previousDistance;
}

// Closes the gaps in place, keeping the order and moving hits and poses together. If the middle
// one of three hits is removed, the third moves to its index in both lists and both shrink by one.
template <typename Predicate>
void TouchableEventSystem::RemoveNewHitsIf(std::size_t first, Predicate remove) {
    std::size_t kept = first;
    for (std::size_t i = first; i < raycastResults.size(); ++i) {
        if (remove(raycastResults[i])) continue;
        if (kept != i) {
            raycastResults[kept] = raycastResults[i];
            raycastPoses[kept] = raycastPoses[i];
        }
        ++kept;
    }
    raycastResults.resize(kept);
    raycastPoses.resize(kept);
}

void TouchableEventSystem::AdjustNewHits(std::size_t first, const PointerEventData& data, const Ray& ray,
                                         float touchThrough) {
    // A mouse casts through its camera at the screen position: the raycasters' own hit points
    // already lie under the pointer, where a point on the camera's forward line would not.
    if (dynamic_cast<const MousePointerEventData*>(&data)) return;
    const bool hasDirection = ray.direction && *ray.direction != engine::Vec3::zero;
    for (std::size_t i = first; i < raycastResults.size(); ++i) {
        RaycastResult& hit = raycastResults[i];
        const engine::Transform& t = hit.sceneObject->transform();
        const bool fromGraphic = dynamic_cast<engine::GraphicRaycaster*>(hit.module.get()) != nullptr;
        const bool fromPhysics = dynamic_cast<engine::PhysicsRaycaster*>(hit.module.get()) != nullptr;
        // With a direction, a hit from a graphic lies on the ray at the reported distance.
        if (hasDirection) {
            if (fromPhysics) continue;  // the collider's own point and normal
            hit.worldPosition = ray.position + *ray.direction * hit.distance;
        } else if (fromGraphic) {
            // The point is projected onto the graphic's plane by dropping its local depth. Taking
            // touchThrough off again undoes the camera's step back, so the distance turns negative
            // once the point is behind the surface: 0.03 - 0.05 = -0.02.
            Vector3 local = t.InverseTransformPoint(ray.position);
            local.z = 0;
            hit.worldPosition = t.TransformPoint(local);
            hit.distance -= touchThrough;
        } else {
            hit.worldPosition = ray.position;
        }
        // The normal points back towards the viewer, on the side the camera stepped back to in
        // CastRay.
        hit.worldNormal = -t.forward();
    }
}

// A canvas can be borrowed again by another ray of the same pointer. Its camera is recorded only
// the first time; a second record would store the raycast camera as the canvas's own.
void TouchableEventSystem::BorrowCanvasCamera(Canvas& canvas) {
    auto it = std::find_if(worldCamerasToRestore.begin(), worldCamerasToRestore.end(),
                           [&canvas](const auto& entry) { return entry.first.get() == &canvas; });
    Camera* own = nullptr;
    if (it == worldCamerasToRestore.end()) {
        own = canvas.worldCamera();
        worldCamerasToRestore.emplace_back(&canvas, own);
    } else {
        own = it->second.get();
    }
    if (own) raycastCamera_->fieldOfView = own->fieldOfView;
    canvas.SetWorldCamera(raycastCamera_.get());
}

// A canvas destroyed by a handler is skipped.
void TouchableEventSystem::RestoreCanvasCameras() {
    for (auto& [canvas, camera] : worldCamerasToRestore)
        if (canvas) canvas->SetWorldCamera(camera.get());
    worldCamerasToRestore.clear();
}

void TouchableEventSystem::PlaceRaycastCamera(const Pose& pose) {
    raycastCamera_->transform().SetPositionAndRotation(pose.position, pose.rotation);
}

// ---- press, release, drag ----

void TouchableEventSystem::ProcessPress(PointerEventData& data, SceneObject* hit) {
    const engine::Ref<SceneObject> target = hit;  // read again after each dispatch
    data.BeginPress();
    DeselectIfSelectionChanged(data, hit);

    // The nearest object up the hierarchy that handles pointer down becomes the pressed one. If
    // none does, the nearest click handler is taken, so an object that only handles clicks can
    // still be pressed.
    engine::Ref<SceneObject> press =
        Dispatch::ExecuteHierarchy(target.get(), data, &engine::IPointerDownHandler::OnPointerDown);
    if (!press) press = Dispatch::GetEventHandler<engine::IPointerClickHandler>(target.get());
    double now = engine::Time::unscaledTime();
    // Presses of one object at 10.0 and 10.2 seconds count 1 and 2; a third at 10.6 comes 0.4
    // after the last and starts again at 1.
    if (press.get() == data.lastPress() && now - data.clickTime < kMultiClickSeconds) ++data.clickCount;
    else data.clickCount = 1;
    data.SetPointerPress(press.get());
    data.clickTime = now;
    data.rawPointerPress = target;
    // The drag handler is fixed at press time, so the drag stays with it wherever the pointer goes
    // later.
    data.pointerDrag = Dispatch::GetEventHandler<engine::IDragHandler>(target.get());
    if (data.pointerDrag)
        Dispatch::Execute(data.pointerDrag.get(), data, &engine::IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void TouchableEventSystem::ProcessRelease(PointerEventData& data, SceneObject* hit) {
    const engine::Ref<SceneObject> target = hit;
    engine::PointerInputModule::SendRelease(data, hit);
    // If the target is not what the pointer last entered, the old hover is fully ended first, then
    // the target is entered afresh.
    if (target.get() != data.pointerEnter.get()) {
        HandlePointerExitAndEnter(data, nullptr);
        HandlePointerExitAndEnter(data, target.get());
    }
}

void TouchableEventSystem::ProcessDrag(PointerEventData& pointerEvent) {
    // Without a drag handler there is nothing to drag, and a press must keep its click.
    SceneObject* drag = pointerEvent.pointerDrag.get();
    if (!drag) return;
    if (!pointerEvent.dragging) {
        engine::Vector2 moved = pointerEvent.position - pointerEvent.pressPosition;
        // Squared lengths avoid a square root: a move of (3, 3) gives 18, under 25, and waits,
        // while (3, 4) gives exactly 25 and starts the drag.
        if (pointerEvent.useDragThreshold && glm::dot(moved, moved) < kDragThreshold * kDragThreshold) return;
        Dispatch::Execute(drag, pointerEvent, &engine::IBeginDragHandler::OnBeginDrag);
        pointerEvent.dragging = true;
    }
    // When the drag belongs to another object, such as a list around a pressed button, the pressed
    // object gets its pointer up and gives up the press.
    if (pointerEvent.pointerPress() != drag) {
        Dispatch::Execute(pointerEvent.pointerPress(), pointerEvent, &engine::IPointerUpHandler::OnPointerUp);
        pointerEvent.ClearPress();
    }
    Dispatch::Execute(drag, pointerEvent, &engine::IDragHandler::OnDrag);
}

// This only ever clears the selection. It is kept when the pressed object is already selected,
// when its hierarchy has an IDontChangeSelectionHandler, or when nothing selectable was hit and
// allowDeselection is off.
void TouchableEventSystem::DeselectIfSelectionChanged(PointerEventData& data, SceneObject* hit) {
    SceneObject* selectable = Dispatch::GetEventHandler<engine::ISelectHandler>(hit);
    if (selectable && Dispatch::GetEventHandler<IDontChangeSelectionHandler>(selectable)) return;
    if (!selectable && !allowDeselection) return;
    if (selectable == currentSelectedObject()) return;
    SetSelectedObject(nullptr, &data);
}

// ---- push ----

void TouchableEventSystem::ResetHeldPush(PushPointerEventData& push) {
    // The object pushed last frame is told distance 0 before the new cast. If it is still pushed,
    // ProcessPush sends it the real distance in the same frame; pushClickObject is left alone, so
    // no second press follows.
    SceneObject* held = push.pushObject.get();
    push.pushObject = nullptr;
    if (!held) return;
    push.pushDistance = 0;
    Dispatch::Execute(held, push, &IPushHandler::OnPush);
}

// A push presses the object it goes through once, when it first gets through, and releases it
// when it no longer does.
void TouchableEventSystem::ProcessPush(PushPointerEventData& push, SceneObject* hit, bool& pressed, bool& released) {
    // The hit distance is negative behind the surface, so -0.02 becomes a push of 0.02, while 0.08
    // in front becomes -0.08 and is not through.
    if (hit) push.pushDistance = -push.pointerCurrentRaycast.distance;
    const bool through = hit && push.pushDistance >= 0 && !AnotherPointerPushes(push, hit);
    if (through) {
        push.pushObject = Dispatch::ExecuteHierarchy(hit, push, &IPushHandler::OnPush);
        // While this is set, sliding through onto another object does not press again; the pointer
        // has to come back out first.
        if (!push.pushClickObject) {
            push.pushClickObject = hit;
            pressed = true;
        }
    } else if (push.pushClickObject) {
        push.pushClickObject = nullptr;
        released = true;
    }
}

// Keeps an object to one push pointer at a time. Pointers taken off the list no longer count.
bool TouchableEventSystem::AnotherPointerPushes(const PushPointerEventData& push, const SceneObject* object) const {
    for (const std::shared_ptr<Pointer>& p : pointers) {
        auto* other = dynamic_cast<const PushPointerEventData*>(p->data.get());
        if (other && other != &push && (other->pushObject == object || other->pushClickObject == object)) return true;
    }
    return false;
}

// ---- enter and exit ----

void TouchableEventSystem::HandlePointerExitAndEnter(PointerEventData& data, SceneObject* target) {
    auto* gaze = dynamic_cast<GazePointerEventData*>(&data);
    // With no target, or when the last entered object is gone, there is no common parent to
    // compare with, so everything still in the hovered list is exited.
    if (!target || !data.pointerEnter) {
        for (std::size_t i = 0; i < data.hovered.size(); ++i) SendExit(data, data.hovered[i].get(), false);
        data.hovered.clear();
        if (!target) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (gaze) gaze->gazeTime += engine::Time::deltaTime();
    if (target == data.pointerEnter.get()) {
        if (gaze) Dispatch::Execute(target, *gaze, &IGazeHandler::OnGaze);
        return;
    }

    const engine::Ref<SceneObject> entered = target;
    // Moving from C to D, both children of B, exits C and enters D; B and its parents stay hovered
    // and get nothing.
    const engine::Ref<SceneObject> common = Dispatch::FindCommonRoot(data.pointerEnter.get(), target);
    // The next object up is taken before each handler runs, which may destroy the one it is on.
    for (engine::Ref<SceneObject> o = data.pointerEnter; o && o != common;) {
        engine::Ref<SceneObject> up = o->parentObject();
        SendExit(data, o.get(), true);
        // Entries whose objects were destroyed are dropped along with the exited one.
        std::erase_if(data.hovered, [&o](const engine::Ref<SceneObject>& h) { return h == o || !h; });
        o = up;
    }
    data.pointerEnter = entered;
    for (engine::Ref<SceneObject> o = entered; o && o != common;) {
        engine::Ref<SceneObject> up = o->parentObject();
        data.hovered.push_back(o);
        SendEnter(data, o.get());
        if (!o) break;  // destroyed by its handler: the pointer is over nothing of that branch now
        o = up;
    }
}

// Exit from `object`; a gaze record's exit gaze event carries a time of 0, which the record
// keeps unless `keepGazeTime`.
void TouchableEventSystem::SendExit(PointerEventData& data, SceneObject* object, bool keepGazeTime) {
    if (!object) return;
    // With two pointers on one object, the first to leave sends the additional exit and the last
    // sends the real one.
    if (AnotherPointerHovers(data, object)) {
        Dispatch::Execute(object, data, &IAdditionalPointerExitHandler::OnAdditionalPointerExit);
        return;
    }
    Dispatch::Execute(object, data, &engine::IPointerExitHandler::OnPointerExit);
    if (auto* gaze = dynamic_cast<GazePointerEventData*>(&data)) {
        float accumulated = gaze->gazeTime;
        gaze->gazeTime = 0;
        Dispatch::Execute(object, *gaze, &IGazeHandler::OnGaze);
        if (keepGazeTime) gaze->gazeTime = accumulated;
    }
}

void TouchableEventSystem::SendEnter(PointerEventData& data, SceneObject* object) {
    if (AnotherPointerHovers(data, object)) {
        Dispatch::Execute(object, data, &IAdditionalPointerEnterHandler::OnAdditionalPointerEnter);
        return;
    }
    Dispatch::Execute(object, data, &engine::IPointerEnterHandler::OnPointerEnter);
    if (auto* gaze = dynamic_cast<GazePointerEventData*>(&data)) Dispatch::Execute(object, *gaze, &IGazeHandler::OnGaze);
}

// Records are compared by address, so a pointer does not count its own hovered list.
bool TouchableEventSystem::AnotherPointerHovers(const PointerEventData& data, const SceneObject* object) const {
    for (const std::shared_ptr<Pointer>& p : pointers) {
        if (p->data.get() == &data) continue;
        for (const engine::Ref<SceneObject>& h : p->data->hovered)
            if (h.get() == object) return true;
    }
    return false;
}

}  // namespace Vantorel::Events
