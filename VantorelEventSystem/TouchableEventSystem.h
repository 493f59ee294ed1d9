#pragma once
// The event system of ray pointers: every frame each pointer's rays are cast through the
// interface canvases and the physics scene from one hidden camera moved to each ray's pose,
// the best hit is chosen in the standard order, and the pointer events are sent, with gaze,
// additional-pointer enter and exit, and push on top. Replaces the base system's processing.
#include "VantorelEventSystem/Pointer.h"
#include "VantorelEventSystem/PointerEventRecords.h"
#include "VantorelEventSystem/Pose.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/PhysicsRaycaster.h"
#include "platform/engine/ui/Raycaster.h"

#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace Vantorel::Events {

class TouchableEventSystem : public engine::EventSystem {
public:
    // Presses of one object closer together than this (unscaled seconds) add to the click count.
    static constexpr double kMultiClickSeconds = 0.3;
    // Screen pixels a press moves before it drags.
    static constexpr float kDragThreshold = 5.f;

    // The first active system in the loaded scenes, remembered; never creates one.
    static TouchableEventSystem* Instance();

    float maxPushDistance = 0.05f;  // how far a push reaches through a surface
    float hoverDistance = 0.1f;     // how far in front of a surface a push pointer hovers
    bool allowDeselection = true;   // pressing empty space clears the selection
    // Processed in order; sources add and remove theirs (RemovePointer).
    std::vector<std::shared_ptr<Pointer>> pointers;

    bool physicsRaycast() const { return m_PhysicsRaycast; }
    void SetPhysicsRaycast(bool on);
    engine::Camera* raycastCamera() const { return raycastCamera_.get(); }
    engine::PhysicsRaycaster* physicsRaycaster() const { return physicsRaycaster_.get(); }

    // Takes a source's pointer off the list; in the next processing what it hovers gets its
    // exit and what it presses its release, as for a disabled pointer.
    void RemovePointer(const Pointer* pointer);

    void Process() override;
    virtual void ProcessDrag(engine::PointerEventData& pointerEvent);

    void OnCreate() override;
    void OnDestroy() override;

private:
    // What casting leaves changed on the raycast camera, put back after the frame.
    struct CameraMemento {
        explicit CameraMemento(const engine::Camera& camera);
        void ApplyTo(engine::Camera& camera) const;
        Pose pose;
        float nearClipPlane;
    };

    void ProcessPointer(Pointer& pointer);
    void CastRay(engine::PointerEventData& data, const Ray& ray, float maxDistance, float touchThrough,
                 unsigned layerMask);
    void CastThrough(engine::Raycaster& raycaster, engine::PointerEventData& data, const Pose& pose);
    void BorrowCanvasCamera(engine::Canvas& canvas);
    void RestoreCanvasCameras();
    void PlaceRaycastCamera(const Pose& pose);
    template <typename Predicate>
    void RemoveNewHitsIf(std::size_t first, Predicate remove);
    void AdjustNewHits(std::size_t first, const engine::PointerEventData& data, const Ray& ray, float touchThrough);

    void ProcessPress(engine::PointerEventData& data, engine::SceneObject* hit);
    void ProcessRelease(engine::PointerEventData& data, engine::SceneObject* hit);
    void ResetHeldPush(PushPointerEventData& push);
    void ProcessPush(PushPointerEventData& push, engine::SceneObject* hit, bool& pressed, bool& released);
    void HandlePointerExitAndEnter(engine::PointerEventData& data, engine::SceneObject* target);
    void SendExit(engine::PointerEventData& data, engine::SceneObject* object, bool keepGazeTime);
    void SendEnter(engine::PointerEventData& data, engine::SceneObject* object);
    bool AnotherPointerHovers(const engine::PointerEventData& data, const engine::SceneObject* object) const;
    bool AnotherPointerPushes(const PushPointerEventData& push, const engine::SceneObject* object) const;
    void DeselectIfSelectionChanged(engine::PointerEventData& data, engine::SceneObject* hit);

    static engine::Ref<TouchableEventSystem> m_Instance;

    bool m_PhysicsRaycast = true;
    engine::Ref<engine::Camera> raycastCamera_;
    engine::Ref<engine::PhysicsRaycaster> physicsRaycaster_;
    // The engine's live list of enabled raycasters and its result ordering, looked up once.
    const std::vector<engine::Raycaster*>* raycasters_ = nullptr;
    bool (*sortsBefore_)(const engine::RaycastResult&, const engine::RaycastResult&) = nullptr;

    std::vector<std::shared_ptr<Pointer>> removedPointers_;  // processed once more, disabled

    // Scratch state of the pointer being processed, reused for every pointer and frame.
    std::vector<engine::RaycastResult> raycastResults;
    std::vector<Pose> raycastPoses;  // the camera pose of each result, same index
    // Canvas to the camera it had before casting borrowed it (a flat map: few canvases).
    std::vector<std::pair<engine::Ref<engine::Canvas>, engine::Ref<engine::Camera>>> worldCamerasToRestore;
};

}  // namespace Vantorel::Events
