/*
 * Three independent components. The overlay glow runs as endless tween sequences, started on
 * enable and killed on disable through the image's address as their id. The pull and the rotation
 * work in the physics step, the pull on a body and a collider looked up once at the first frame.
 */
#include "app/menu/CubeEffects.h"

#include "platform/tween.h"

#include <glm/geometric.hpp>

namespace app {

void CubeOverlayUI::OnEnable() {
    tween::Tweens& tweens = tween::Tweens::Shared();
    for (const engine::Ref<engine::Image>& overlay : squareOverlays) {
        engine::Ref<engine::Image> image = overlay;
        if (!image) continue;
        // A kill can stop a fade midway, so each enable starts again from fully transparent.
        image->color = {1, 1, 1, 0};
        auto fade = [&tweens, image](float alpha, float duration) {
            return tweens
                .To<float>([image] { return image->color.a; }, [image](const float& a) { image->color.a = a; }, alpha,
                           duration)
                .SetEase(tween::Ease::InOutQuad)
                .SetTarget({image.get(), image});
        };
        using engine::Random::Range;
        // The random lengths are drawn once, while the sequence is built, so an overlay repeats
        // its own rhythm in each loop. One loop lasts between 6 and 13 seconds.
        tweens.NewSequence()
            .AppendInterval(Range(2.f, 4.f))
            .Append(fade(kGlowAlpha, Range(1.f, 2.f)))
            .AppendInterval(Range(0.f, 1.f))
            .Append(fade(0.f, Range(1.f, 2.f)))
            .AppendInterval(Range(2.f, 4.f))
            .SetLoops(-1)
            .SetId(image.get())
            .SetTarget({image.get(), image});
    }
}

void CubeOverlayUI::OnDisable() { KillOverlaySequences(); }

void CubeOverlayUI::KillOverlaySequences() {
    for (const engine::Ref<engine::Image>& image : squareOverlays)
        if (image) tween::Tweens::Shared().Kill(image.get());
}

void CubeGravity::OnFirstFrame() {
    body_ = GetComponent<engine::Rigidbody>();
    if (centreOfGravity) centreCollider_ = centreOfGravity->GetComponent<engine::Collider>();
}

void CubeGravity::OnPhysicsStep() {
    engine::Rigidbody* body = body_.get();
    engine::Collider* centre = centreCollider_.get();
    if (!body || !centre || !centreOfGravity) return;
    const engine::Vector3 from = transform().position();
    const engine::Vector3 toCentre = centreOfGravity->transform().position() - from;
    if (glm::length(toCentre) > maxDistance) return;
    engine::RaycastHit hit;
    // Only the centre's own collider is tested, so other objects in between do not block the pull;
    // a miss applies no force.
    if (!centre->Intersect(engine::Ray(from, toCentre), maxDistance, hit)) return;
    // Multiplying by the mass cancels it out: with gravity 1, a body of mass 2 gets a force of 2
    // and accelerates like one of mass 1.
    body->AddForce(-hit.normal * gravity * body->mass);
}

void CubeRotationController::OnPhysicsStep() {
    const float step = rotationSpeed * engine::Time::deltaTime();
    // World axes keep the input directions fixed however the object is already turned.
    transform().Rotate(engine::Vec3::forward * (-engine::Input::GetAxis("Horizontal") * step), engine::Space::World);
    transform().Rotate(engine::Vec3::right * (engine::Input::GetAxis("Vertical") * step), engine::Space::World);
}

}  // namespace app
