#pragma once
// Carries values exported with a model as custom attributes (driven by animator tracks on
// "FBXAttributeAnimator" color0-3, float0-3, vector0-3 and texture0) to material properties:
// into the per-render copy, or straight into a material asset that is put back as it was
// when the component is disabled.
#include "app/art/MaterialModifier.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class FBXAttributeAnimator : public MaterialModifier {
public:
    static constexpr int kSlots = 4;
    static constexpr const char* kNotFound = "Property could not be found or created";

    std::shared_ptr<engine::Material> material;
    bool animateRealAsset = false;

    // Slot k of each kind: the material property written, the exported attribute bound to
    // it, and the animated value.
    std::array<std::string, kSlots> colorProperty{"_Color", "_EmissionColor", "_SpecColor", "_Emission"};
    std::array<std::string, kSlots> colorAttribute;
    std::array<std::string, kSlots> floatProperty{"_Cutoff", "_Shininess", "_Displacement", "_Parallax"};
    std::array<std::string, kSlots> floatAttribute;
    // Texture properties whose offset is animated (the value's z and w).
    std::array<std::string, kSlots> vectorProperty{"_MainTex", "_EmissionMap", "_DetailAlbedoMap", "_NotUsed"};
    std::array<std::string, kSlots> vectorAttribute;
    std::string textureAttribute0 = "_MainTex";
    float texture0 = 0.f;  // its integer part indexes `textures`
    std::vector<std::shared_ptr<engine::Texture2D>> textures;

    // How many slots of each kind are in use (0 to 4).
    int colorProperties = 0;
    int floatProperties = 0;
    int vectorProperties = 0;
    int textureProperties = 0;

    std::array<engine::Color, kSlots> color{engine::Color::White(), engine::Color::White(),
                                            engine::Color::White(), engine::Color::White()};
    std::array<float, kSlots> floatValue{};
    std::array<engine::Vector4, kSlots> vector{};

    // The values the real asset held before the first write.
    std::optional<std::array<engine::Color, kSlots>> originalColors;
    std::optional<std::array<float, kSlots>> originalFloats;

    // Binds an exported attribute to a free or matching slot and names the animated field
    // ("color0" ... "float3", "vector0"), or kNotFound when every slot of its kind is taken.
    std::string GetPropertyForAttribute(std::string_view attribute);

    void OnAfterFrame() override;
    void OnDisable() override;

    // Registers the animated fields with the animator's property bindings (once).
    static void RegisterProperties();

protected:
    void OnAssignModifiedMaterials() override;

private:
    void WriteColorsAndFloats();
    void WriteAll();
};

}  // namespace app
