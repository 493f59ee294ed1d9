/*
 * Binds exported attribute names to numbered slots and copies the animated slot values onto a
 * material. GetPropertyForAttribute fills the slots and raises the in-use counts, which decide how
 * many slots WriteAll pushes. The target is either the material on the renderer while the copies
 * are in place, or, with animateRealAsset, the assigned asset, whose colours and floats are saved
 * before the first write for OnDisable to write back. RegisterProperties exposes the same value
 * arrays under the names that the binding returns.
 */
#include "app/art/FBXAttributeAnimator.h"

#include "platform/engine/animation/PropertyBindings.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

// The counts are public fields, so they are limited to the array size before a loop uses them: 6
// becomes 4 and -1 becomes 0.
int Clamped(int count) { return std::clamp(count, 0, FBXAttributeAnimator::kSlots); }

// The first slot bound to `name` or still free, else -1.
int SlotFor(std::array<std::string, FBXAttributeAnimator::kSlots>& attributes, std::string_view name) {
    // With slots filled from the front, a name that is already bound is met before the first free
    // slot and keeps its place.
    for (int k = 0; k < FBXAttributeAnimator::kSlots; ++k)
        if (attributes[k] == name || attributes[k].empty()) return k;
    return -1;
}

}  // namespace

// The last letter alone picks the kind of slot. With all slots free, "TintR" stores "Tint" in
// colour slot 0, raises colorProperties to 1 and returns "color0"; "TintG" then finds "Tint" and
// returns "color0" too. A name with any ending other than R, G, B, A, U or V gets a float slot.
std::string FBXAttributeAnimator::GetPropertyForAttribute(std::string_view attribute) {
    const char last = attribute.empty() ? '\0' : attribute.back();
    if (last == 'R' || last == 'G' || last == 'B' || last == 'A') {
        const std::string_view channelOf = attribute.substr(0, attribute.size() - 1);
        const int k = SlotFor(colorAttribute, channelOf);
        if (k < 0) return kNotFound;
        colorAttribute[k] = channelOf;
        colorProperties = std::max(colorProperties, k + 1);
        return "color" + std::to_string(k);
    }
    // U and V share vector slot 0 without a search, so the latest name replaces the one before and
    // this branch cannot return kNotFound.
    if (last == 'U' || last == 'V') {
        vectorAttribute[0] = attribute;
        vectorProperties = std::max(vectorProperties, 1);
        return "vector0";
    }
    const int k = SlotFor(floatAttribute, attribute);
    if (k < 0) return kNotFound;
    floatAttribute[k] = attribute;
    floatProperties = std::max(floatProperties, k + 1);
    return "float" + std::to_string(k);
}

// Runs while the copies are on the renderer, so sharedMaterial() yields a copy here and the asset
// is not written. The copies are refreshed before each swap, which is why the values are written
// again every time.
void FBXAttributeAnimator::OnAssignModifiedMaterials() {
    if (animateRealAsset) return;
    material = meshRenderer()->sharedMaterial();
    WriteAll();
}

void FBXAttributeAnimator::OnAfterFrame() {
    if (!animateRealAsset || !material) return;
    // Saved once only: on later frames the asset already holds animated values, and reading it
    // again would lose the originals.
    if (!originalColors) {
        originalColors.emplace();
        originalFloats.emplace();
        // All slots are saved, not just those in use, so a slot bound later has its original value
        // too.
        for (int k = 0; k < kSlots; ++k) {
            (*originalColors)[k] = material->GetColor(colorProperty[k]);
            (*originalFloats)[k] = material->GetFloat(floatProperty[k]);
        }
    }
    WriteAll();
}

void FBXAttributeAnimator::OnDisable() {
    if (!animateRealAsset || !material || !originalColors) return;
    // The saved values go through the animated fields, so after this the fields hold the originals
    // as well.
    color = *originalColors;
    floatValue = *originalFloats;
    WriteColorsAndFloats();
}

void FBXAttributeAnimator::WriteColorsAndFloats() {
    for (int k = 0; k < Clamped(colorProperties); ++k) material->SetColor(colorProperty[k], color[k]);
    for (int k = 0; k < Clamped(floatProperties); ++k) material->SetFloat(floatProperty[k], floatValue[k]);
}

void FBXAttributeAnimator::WriteAll() {
    if (!material) return;
    WriteColorsAndFloats();
    for (int k = 0; k < Clamped(vectorProperties); ++k)
        material->SetTextureOffset(vectorProperty[k], {vector[k].z, vector[k].w});
    // NaN and infinity have no integer value, so they are turned away before the conversion below.
    if (textureProperties <= 0 || !std::isfinite(texture0)) return;
    // Rounds down rather than towards zero: 1.7 picks textures[1], while -0.5 gives -1 and is
    // rejected instead of picking textures[0].
    const auto index = static_cast<long long>(std::floor(texture0));
    if (index >= 0 && index < static_cast<long long>(textures.size()) && textures[index])
        material->SetTexture(textureAttribute0, textures[index]);
}

void FBXAttributeAnimator::RegisterProperties() {
    using engine::PropertyValue;
    using engine::PropertyBindings::Register;
    const std::string type = "FBXAttributeAnimator";
    for (int k = 0; k < kSlots; ++k) {
        const std::string n = std::to_string(k);
        // k is captured by value because the accessors are called after the loop variable is gone.
        Register<FBXAttributeAnimator>(
            type, "color" + n, 4,
            [k](const FBXAttributeAnimator& a) {
                const engine::Color& c = a.color[k];
                return PropertyValue{c.r, c.g, c.b, c.a};
            },
            [k](FBXAttributeAnimator& a, const PropertyValue& v) { a.color[k] = {v[0], v[1], v[2], v[3]}; });
        Register<FBXAttributeAnimator>(
            type, "float" + n, 1, [k](const FBXAttributeAnimator& a) { return PropertyValue{a.floatValue[k]}; },
            [k](FBXAttributeAnimator& a, const PropertyValue& v) { a.floatValue[k] = v[0]; });
        Register<FBXAttributeAnimator>(
            type, "vector" + n, 4,
            [k](const FBXAttributeAnimator& a) {
                const engine::Vector4& x = a.vector[k];
                return PropertyValue{x.x, x.y, x.z, x.w};
            },
            [k](FBXAttributeAnimator& a, const PropertyValue& v) { a.vector[k] = {v[0], v[1], v[2], v[3]}; });
    }
    Register<FBXAttributeAnimator>(
        type, "texture0", 1, [](const FBXAttributeAnimator& a) { return PropertyValue{a.texture0}; },
        [](FBXAttributeAnimator& a, const PropertyValue& v) { a.texture0 = v[0]; });
}

}  // namespace app
