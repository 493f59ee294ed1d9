/*
 * Draws a pointer after each frame as a line along its rays and a reticle at the end. OnAfterFrame
 * finds the pointer, works out a distance from its last raycast and passes both with the first ray
 * to DrawLine and PlaceReticle. The pointer is held weakly, so it can vanish between frames, and
 * is then searched for again by owner.
 */
#include "VantorelEventSystem/PointerRenderer.h"

#include "VantorelEventSystem/PointerEventRecords.h"
#include "VantorelEventSystem/TouchableEventSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>

namespace Vantorel::Events {

using engine::Vector3;

engine::Transform* PointerRenderer::GetReticle() const {
    engine::SceneObject* reticle = m_Reticle.get();
    return reticle ? &reticle->transform() : nullptr;
}

void PointerRenderer::SetLineColour(const engine::Color& colour) {
    if (engine::LineRenderer* line = m_LineRenderer.get()) {
        line->startColor = colour;
        line->endColor = colour;
    }
}

void PointerRenderer::OnFirstFrame() {
    // A line renderer assigned beforehand is kept; the lookup just fills an empty reference.
    if (!m_LineRenderer) m_LineRenderer = GetComponent<engine::LineRenderer>();
    if (engine::LineRenderer* line = m_LineRenderer.get()) line->SetPositionCount(2);
}

std::shared_ptr<Pointer> PointerRenderer::FindOwnedPointer() const {
    TouchableEventSystem* system = TouchableEventSystem::Instance();
    if (!system) return nullptr;
    // The first match in list order wins, so an object owning several pointers gets the earliest
    // one listed.
    for (const std::shared_ptr<Pointer>& p : system->pointers) {
        auto* owned = dynamic_cast<const OwnedPointerEventData*>(p->data.get());
        if (!owned) continue;
        engine::SceneObject* owner = owned->owner.get();
        engine::Log::DevInfo("d {}", owner ? owner->name() : "none");
        if (owner == sceneObject()) return p;
    }
    return nullptr;
}

void PointerRenderer::OnAfterFrame() {
    // Locking keeps the pointer alive while it is drawn. The search runs when the weak reference
    // is empty, and its result is stored for later frames.
    std::shared_ptr<Pointer> drawn = pointer.lock();
    if (!drawn) {
        drawn = FindOwnedPointer();
        pointer = drawn;
    }
    if (!drawn) {
        if (engine::LineRenderer* line = m_LineRenderer.get()) line->SetEnabled(false);
        if (engine::SceneObject* reticle = m_Reticle.get()) reticle->SetActive(false);
        // With nothing to draw the component also switches itself off, and nothing in this class
        // switches it back on.
        SetEnabled(false);
        return;
    }

    const engine::RaycastResult& hit = drawn->data->pointerCurrentRaycast;
    // A distance of exactly 0 counts as no hit. With the default of 5 and a maxDistance of 3 the
    // result is 3; a maxDistance of -1 leaves it at 5.
    float distance = hit.distance == 0 ? m_DefaultDistance : hit.distance;
    if (maxDistance > 0) distance = std::min(distance, maxDistance);
    Ray firstRay = drawn->GetRay(0);
    if (m_LineRenderer) DrawLine(*drawn, firstRay, distance);
    if (m_Reticle) PlaceReticle(*drawn, firstRay, distance);
}

void PointerRenderer::DrawLine(Pointer& drawn, const Ray& firstRay, float distance) {
    engine::LineRenderer& line = *m_LineRenderer;
    line.SetEnabled(showLineRenderer);
    // A pointer that needs no validation keeps whatever colour the line already has.
    if (drawn.needsValidation) SetLineColour(drawn.IsValid() ? validColour : invalidColour);

    const int rays = drawn.GetRayCount();
    if (rays <= 1) {
        line.SetPositionCount(2);
        SetLinePoint(0, firstRay.position);
        // A ray without a direction puts both points at its start.
        SetLinePoint(1, firstRay.position + firstRay.direction.value_or(engine::Vec3::zero) * distance);
        return;
    }
    line.SetPositionCount(rays + 1);
    SetLinePoint(0, firstRay.position);
    float hitDistance = drawn.data->pointerCurrentRaycast.distance;
    // What is left of the hit distance is spent ray by ray. With three rays of length 2 and a hit
    // at 3, the first is drawn in full, the second for 1, and the third adds no length.
    float remaining = hitDistance > 0 ? hitDistance : kUnlimitedLength;
    Vector3 last = firstRay.position;
    for (int i = 0; i < rays; ++i) {
        if (remaining > 0) {
            Ray ray = i == 0 ? firstRay : drawn.GetRay(i);
            // An unlimited ray takes all that is left.
            float length = ray.length > 0 ? ray.length : remaining;
            last = ray.position + ray.direction.value_or(engine::Vec3::zero) * std::min(length, remaining);
            remaining -= length;
        }
        // Once the distance is used up the last end point is repeated, so that all rays + 1
        // positions are set.
        SetLinePoint(i + 1, last);
    }
}

void PointerRenderer::SetLinePoint(int index, const Vector3& world) {
    engine::LineRenderer& line = *m_LineRenderer;
    // A line that does not use world space needs its points in its own local space.
    line.SetPosition(index, line.useWorldSpace ? world : line.transform().InverseTransformPoint(world));
}

void PointerRenderer::PlaceReticle(const Pointer& drawn, const Ray& firstRay, float distance) {
    engine::SceneObject& reticle = *m_Reticle;
    reticle.SetActive(showReticle);
    engine::Transform& t = reticle.transform();
    const engine::RaycastResult& hit = drawn.data->pointerCurrentRaycast;
    const Vector3 direction = firstRay.direction.value_or(engine::Vec3::zero);
    // A zero world position is taken to mean that there is no hit point, and the reticle then goes
    // to the end of the ray.
    if (hit.worldPosition != engine::Vec3::zero) {
        t.SetPosition(hit.worldPosition + hit.worldNormal * m_ReticleOffset);
        // With no normal to face along, the reticle keeps its earlier rotation.
        if (hit.worldNormal != engine::Vec3::zero) {
            Vector3 normal = engine::Math::Normalized(hit.worldNormal);
            bool vertical = engine::Math::ApproxEqual(normal, engine::Vec3::up) ||
                            engine::Math::ApproxEqual(normal, engine::Vec3::down);
            // The up hint must not be parallel to the viewing direction. On a floor or ceiling,
            // where the normal is (0, 1, 0) or (0, -1, 0), the ray's direction replaces the up
            // vector.
            t.SetRotation(engine::Math::LookRotation(hit.worldNormal, vertical ? direction : engine::Vec3::up));
        }
        return;
    }
    Vector3 end = firstRay.position + direction * distance;
    t.SetPosition(end);
    // Without a surface to align to, the reticle faces back towards the start of the ray.
    t.SetRotation(engine::Math::LookRotation(firstRay.position - end));
}

}  // namespace Vantorel::Events
