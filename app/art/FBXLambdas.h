#pragma once
// Procedural actions exported with a model: on creation each entry becomes an action of the
// object's ActionOperator (keyed "fbx"), and this component removes itself.
#include "app/art/ActionOperator.h"
#include "platform/engine.h"

#include <array>
#include <string>
#include <vector>

namespace app {

struct FBXAction {
    int actionIndex = 0;
    std::string stringValue;
    std::vector<float> floatArray;
};

class FBXLambdas : public engine::Component {
public:
    static constexpr int ROTATE = 0;
    static constexpr int UVOFFSET = 1;
    static constexpr int CHILDRENDERERS = 2;

    // Turns the object by the float triple x frame time (degrees per second, local axes).
    static void rotate(const std::string& name, const std::vector<float>& values, engine::SceneObject& object);
    // Moves the texture offset named by `name` on the object's own material by the float pair
    // x frame time.
    static void uvOffset(const std::string& name, const std::vector<float>& values, engine::SceneObject& object);
    // Enables every descendant mesh renderer exactly when the object's own renderer is.
    static void childRenderers(const std::string& name, const std::vector<float>& values,
                               engine::SceneObject& object);
    static const std::array<SceneryAction, 3> lambdas;

    std::vector<FBXAction> v3Lambdas;

    void OnCreate() override;

    // Zero when the array is too short.
    static engine::Vector3 ArrayToVector3(const std::vector<float>& values);
    static engine::Vector2 ArrayToVector2(const std::vector<float>& values);
    static std::vector<float> Vector3ToArray(const engine::Vector3& v);
    static std::vector<float> Vector2ToArray(const engine::Vector2& v);
};

}  // namespace app
