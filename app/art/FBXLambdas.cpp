/*
 * Looks up each exported entry's index in a table of static functions and hands the function to
 * the ActionOperator with the entry's string and floats, which match the function's parameters.
 * The functions work on the object passed to them and use no member of this component, so it can
 * destroy itself once the entries are added.
 */
#include "app/art/FBXLambdas.h"

#include "platform/engine/render/MeshRenderer.h"

namespace app {

// An actionIndex is used directly as a position here, so the order must match ROTATE, UVOFFSET and
// CHILDRENDERERS.
const std::array<SceneryAction, 3> FBXLambdas::lambdas{&FBXLambdas::rotate, &FBXLambdas::uvOffset,
                                                        &FBXLambdas::childRenderers};

// With {0, 90, 0} and a frame of 0.02 seconds, the object turns 1.8 degrees about y.
void FBXLambdas::rotate(const std::string&, const std::vector<float>& values, engine::SceneObject& object) {
    object.transform().Rotate(ArrayToVector3(values) * engine::Time::deltaTime());
}

void FBXLambdas::uvOffset(const std::string& name, const std::vector<float>& values, engine::SceneObject& object) {
    auto* renderer = object.GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    auto material = renderer->material();
    if (!material) return;
    // The step is added to the offset read back from the material, so the material itself holds
    // the progress between calls.
    material->SetTextureOffset(name, material->GetTextureOffset(name) + ArrayToVector2(values) * engine::Time::deltaTime());
}

void FBXLambdas::childRenderers(const std::string&, const std::vector<float>&, engine::SceneObject& object) {
    auto* own = object.GetComponent<engine::MeshRenderer>();
    if (!own) return;
    const bool on = own->enabled();
    for (auto* child : object.GetComponentsInChildren<engine::MeshRenderer>(true))
        if (child != own) child->SetEnabled(on);
}

void FBXLambdas::OnCreate() {
    ActionOperator* op = ActionOperator::Get(*sceneObject());
    for (const FBXAction& entry : v3Lambdas) {
        // An index outside the table would read past its end, so that entry is skipped with a
        // warning and the rest are still added.
        if (entry.actionIndex < 0 || entry.actionIndex >= static_cast<int>(lambdas.size())) {
            engine::Log::Warning("{}: no scenery action {}", objectName(), entry.actionIndex);
            continue;
        }
        op->Add({"fbx", entry.stringValue, entry.floatArray, lambdas[entry.actionIndex]});
        // A rotating entry also gets a random starting turn about z, so objects with equal speeds
        // need not show the same angle.
        if (entry.actionIndex == ROTATE)
            transform().Rotate(engine::Vector3(0, 0, engine::Random::Range(0.f, 360.f)));
    }
    engine::Destroy(this);
}

engine::Vector3 FBXLambdas::ArrayToVector3(const std::vector<float>& values) {
    return values.size() < 3 ? engine::Vector3(0) : engine::Vector3(values[0], values[1], values[2]);
}

engine::Vector2 FBXLambdas::ArrayToVector2(const std::vector<float>& values) {
    return values.size() < 2 ? engine::Vector2(0) : engine::Vector2(values[0], values[1]);
}

std::vector<float> FBXLambdas::Vector3ToArray(const engine::Vector3& v) { return {v.x, v.y, v.z}; }

std::vector<float> FBXLambdas::Vector2ToArray(const engine::Vector2& v) { return {v.x, v.y}; }

}  // namespace app
