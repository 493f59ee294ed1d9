/*
 * Builds the small scene parts that the AR experience builders put together. FacingCanvas is the
 * base for anything flat shown in the world, and DwellRing lays its ring on one. ExitButtons uses
 * ColouredShape for its goggles target but leaves that target without a button, so the caller has
 * to pass the result to AddExitDwell. Whatever must stay hidden at first is created or left
 * inactive, and the builder activates the scene root only once all is wired.
 */
#include "content/ARSceneParts.h"

#include "app/experiences/LookAtComponents.h"
#include "app/menu/ExperienceUIController.h"
#include "content/GeneratedTextures.h"
#include "content/InterfaceParts.h"
#include "content/SceneWidgets.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/shapes.h"

namespace content {

using engine::SceneObject;

SceneObject* ColouredShape(engine::PrimitiveType type, const std::string& name, engine::Transform* parent,
                           const engine::Vector3& position, const engine::Vector3& scale, const engine::Color& color,
                           const char* shader) {
    SceneObject* o = engine::PrimitiveMesh::CreateObject(type, name, parent);
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalScale(scale);
    // A new material for each call, so setting its colour does not tint other shapes that use the
    // same shader.
    auto material = engine::Material::Create(shader, name);
    material->SetColor(color);
    o->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return o;
}

// The parent's scale is read once, here. If the parent is scaled later, the canvas grows or
// shrinks with it, and a parent scale of zero on any axis has no usable inverse.
SceneObject* FacingCanvas(const std::string& name, engine::Transform* parent, const engine::Vector3& position,
                          engine::Vector2 size, float unitSize) {
    SceneObject* canvas = SceneObject::Create(name, parent);
    canvas->AddComponent<engine::Canvas>()->renderMode = engine::CanvasRenderMode::WorldSpace;
    engine::InterfaceRect::Of(canvas)->SetSizeDelta(size);
    canvas->transform().SetLocalPosition(position);
    // The canvas's scale undoes the parents' so its units are `unitSize` metres in the world.
    const engine::Vector3 parentScale = parent ? parent->lossyScale() : engine::Vector3(1);
    canvas->transform().SetLocalScale(engine::Vector3(unitSize) / parentScale);
    canvas->AddComponent<app::LookAtCamera>();
    return canvas;
}

engine::Image* DwellRing(engine::Transform* target, float diameter) {
    // The canvas is 100 units wide, so a unit is a hundredth of the diameter. For the exit target,
    // 0.045 gives 0.00045 m per unit; under a sphere scaled to 0.02 the local scale becomes
    // 0.0225, and the ring still measures 4.5 cm.
    SceneObject* canvas = FacingCanvas(target->sceneObject()->name() + "Ring", target, {0, 0, 0}, {100, 100}, diameter / 100.f);
    SceneObject* ringObject = SceneObject::Create("DwellRing", &canvas->transform());
    Stretch(ringObject);
    auto* ring = ringObject->AddComponent<engine::Image>();
    ring->sprite = engine::Sprite::FromTexture(RingTexture(128, 0.25f));
    ring->color = engine::Color(0.4f, 1.f, 0.9f, 1.f);
    ring->type = engine::ImageType::Filled;
    ring->fillMethod = engine::FillMethod::Radial360;
    ring->SetFillAmount(0);
    ring->raycastTarget = false;
    // Only the ring is switched off; its canvas stays active, so activating the returned image's
    // object is enough to show it.
    ringObject->SetActive(false);
    return ring;
}

ARSceneFrame BuildARSceneFrame(const std::string& name, const engine::Color& light) {
    // While the root is inactive nothing below it is active in the scene, which lets the builder
    // finish setting fields before it calls SetActive(true).
    SceneObject* root = SceneObject::CreateInactive(name);
    SceneObject* socket = SceneObject::Create("CameraSocket", &root->transform());
    socket->transform().SetLocalPosition({0, 1.6f, -2.f});
    SceneObject* arTargetSocket = SceneObject::Create("ARTargetSocket", &root->transform());
    SceneObject::Create("Light", &root->transform())->AddComponent<engine::Light>()->color = light;
    return {root, socket, arTargetSocket};
}

ExitButtonSet ExitButtons(engine::Transform* root, engine::Transform* gogglesParent, const engine::Vector3& at,
                          std::function<void()> returnToMenu) {
    auto* controller = SceneObject::Create("ExitButtons", root)->AddComponent<app::ExperienceUIController>();
    // Both exits start inactive and are handed to the controller through exitGOs below.
    SceneObject* phone = SceneObject::CreateInactive("PhoneExit", root);
    phone->AddComponent<engine::Canvas>()->sortingOrder = 5;
    phone->AddComponent<engine::GraphicRaycaster>();
    SceneObject* back = SceneObject::Create("BackButton", &phone->transform());
    PlaceRect(back, {0.f, 1.f}, {12, -12}, {190, 56});
    auto* face = back->AddComponent<platform::RoundedRect>();
    face->color = engine::Color(0.05f, 0.2f, 0.35f, 0.85f);
    face->cornerRadius = 18;
    face->borderWidth = 2;
    face->borderColor = engine::Color(0.6f, 0.85f, 1.f, 0.9f);
    MakeLabel(back, "Back to menu", 22, "BackLabel");
    // The callback is moved away here, so returnToMenu must not be used after this line. It serves
    // the phone button only.
    back->AddComponent<engine::Button>()->onClick.Add(controller, std::move(returnToMenu));

    SceneObject* goggles = SceneObject::CreateInactive("GogglesExit", gogglesParent);
    SceneObject* target = ColouredShape(engine::PrimitiveType::Sphere, "ExitTarget", &goggles->transform(), at,
                                        engine::Vector3(0.02f), engine::Color(0.95f, 0.35f, 0.3f), "Unlit/Color");
    // Gives the gaze something to hit.
    target->AddComponent<engine::SphereCollider>();
    controller->exitGOs = {phone, goggles};
    return {controller, target};
}

}  // namespace content
