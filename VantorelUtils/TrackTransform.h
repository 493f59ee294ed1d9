#pragma once
// Makes one transform follow another's position, rotation and scale, with offsets, per-axis
// masks and smoothing that approaches at the same rate per second at any frame rate.
#include "platform/engine.h"

namespace Vantorel::Utils {

class TrackTransform : public engine::Component {
public:
    enum TransformProps { Position = 1, Rotation = 2, Scale = 4 };
    enum class OffsetSpace { World = 0, Target = 1, This = 2 };
    enum VectorMask { X = 1, Y = 2, Z = 4 };

    bool inEditMode = false;  // the engine always plays: kept for scenes that set it
    bool parentToTransform = false;
    bool trackJustOnce = false;
    bool hasBeenTracked = false;
    engine::Ref<engine::SceneObject> target;  // its transform is the other one
    int properties = 0;  // TransformProps bits
    engine::Vector3 positionOffset{0, 0, 0};
    OffsetSpace positionOffsetSpace = OffsetSpace::World;
    int positionMask = -1;  // VectorMask bits
    float positionLag = 0;  // 0 = none; 0.01 closes 99% of the distance per second
    OffsetSpace upDirection = OffsetSpace::Target;
    bool forceMaintainUp = false;
    engine::Vector3 rotationOffset{0, 0, 0};
    float rotationLag = 0;
    bool reverseTargetRelationship = false;  // this object leads and `target` follows
    bool trackWhenDisabled = false;

    // Adds a tracker to the receiver's object that follows `source`.
    static TrackTransform* Track(engine::Transform* source, engine::Transform* reciever, int properties,
                                 int positionMask = -1);
    // One smoothing step from `source` towards `target`: the fraction 1 - smoothing^dt.
    static engine::Vector3 Damp(const engine::Vector3& source, const engine::Vector3& target, float smoothing, float dt);
    static engine::Quaternion Damp(const engine::Quaternion& source, const engine::Quaternion& target, float smoothing,
                                   float dt);

    void UpdateTracking();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnDestroy() override;
    void OnAppQuit() override;

protected:
    // Gives a derived tracker the chance to fill an empty `target` before a step.
    virtual void ResolveTarget() {}
    template <typename T>
    static T* TrackAs(engine::Transform* source, engine::Transform* reciever, int properties, int positionMask);

private:
    engine::Transform* Source() const;
    engine::Transform* Receiver() const;
    void TrackPosition(engine::Transform& source, engine::Transform& receiver);
    void TrackRotation(engine::Transform& source, engine::Transform& receiver);
    void SetDispatcherRegistration(bool registered);

    bool registered_ = false;
};

template <typename T>
T* TrackTransform::TrackAs(engine::Transform* source, engine::Transform* reciever, int properties, int positionMask) {
    if (!reciever) return nullptr;
    return reciever->sceneObject()->AddConfigured<T>([&](T& t) {
        t.target = source ? source->sceneObject() : nullptr;
        t.properties = properties;
        t.positionMask = positionMask;
    });
}

}  // namespace Vantorel::Utils
