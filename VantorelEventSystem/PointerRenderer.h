#pragma once
// The visual of a pointer: a line along its rays up to what it hits (or a default distance)
// and a reticle on the hit, coloured by whether the pointer is over something it can use.
#include "VantorelEventSystem/Pointer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/render/LineRenderer.h"

#include <memory>

namespace Vantorel::Events {

class PointerRenderer : public engine::Component {
public:
    // The pointer drawn; when empty, the first pointer whose record this object owns.
    std::weak_ptr<Pointer> pointer;
    bool showLineRenderer = true;
    engine::Ref<engine::LineRenderer> m_LineRenderer;  // defaults to the one on this object
    bool showReticle = true;
    engine::Ref<engine::SceneObject> m_Reticle;
    float m_ReticleOffset = 0;     // along the hit normal
    float m_DefaultDistance = 5;   // line and reticle distance when nothing is hit
    engine::Color defaultColour = engine::Color::White();
    engine::Color validColour = engine::Color::Green();
    engine::Color invalidColour = engine::Color::Red();
    float maxDistance = -1;        // a positive value caps the drawn distance

    void SetToValidColour() { SetLineColour(validColour); }
    void SetToInvalidColour() { SetLineColour(invalidColour); }
    void SetToDefaultColour() { SetLineColour(defaultColour); }
    engine::Transform* GetReticle() const;

    void OnFirstFrame() override;
    void OnAfterFrame() override;

private:
    static constexpr float kUnlimitedLength = 10000000.f;

    std::shared_ptr<Pointer> FindOwnedPointer() const;
    void SetLineColour(const engine::Color& colour);
    void DrawLine(Pointer& pointer, const Ray& firstRay, float distance);
    void SetLinePoint(int index, const engine::Vector3& world);
    void PlaceReticle(const Pointer& pointer, const Ray& firstRay, float distance);
};

}  // namespace Vantorel::Events
