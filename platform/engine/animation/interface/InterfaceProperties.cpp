/*
 * Adds position, size, colour, opacity and fill values of the interface classes to the
 * PropertyBindings table, each as a pair of read and write functions. A value of fewer than four
 * floats uses the leading slots of PropertyValue, and the size given here says how many count.
 * Running Register again replaces the entries with equal ones.
 */
#include "platform/engine/animation/interface/InterfaceProperties.h"

#include "platform/engine/animation/PropertyBindings.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/InterfaceRect.h"

namespace engine::InterfaceProperties {

namespace {
PropertyValue Of(const Vector2& v) { return {v.x, v.y, 0.f, 0.f}; }
Vector2 ToVector2(const PropertyValue& v) { return {v[0], v[1]}; }
}  // namespace

void Register() {
    using PropertyBindings::Register;
    Register<InterfaceRect>(
        "InterfaceRect", "anchoredPosition", 2, [](const InterfaceRect& r) { return Of(r.anchoredPosition()); },
        [](InterfaceRect& r, const PropertyValue& v) { r.SetAnchoredPosition(ToVector2(v)); });
    Register<InterfaceRect>(
        "InterfaceRect", "sizeDelta", 2, [](const InterfaceRect& r) { return Of(r.sizeDelta()); },
        [](InterfaceRect& r, const PropertyValue& v) { r.SetSizeDelta(ToVector2(v)); });
    // Writes all four channels, so keys for this property also set the opacity.
    Register<Graphic>(
        "Graphic", "color", 4, [](const Graphic& g) { return PropertyValue{g.color.r, g.color.g, g.color.b, g.color.a}; },
        [](Graphic& g, const PropertyValue& v) { g.color = Color(v[0], v[1], v[2], v[3]); });
    // Shares its float with the fourth channel of "color" and leaves red, green and blue alone. If
    // both are driven on one graphic, the later write decides the opacity.
    Register<Graphic>(
        "Graphic", "alpha", 1, [](const Graphic& g) { return PropertyValue{g.color.a}; },
        [](Graphic& g, const PropertyValue& v) { g.color.a = v[0]; });
    Register<Image>(
        "Image", "fillAmount", 1, [](const Image& i) { return PropertyValue{i.fillAmount()}; },
        [](Image& i, const PropertyValue& v) { i.SetFillAmount(v[0]); });
    // The type is part of the key, so this "alpha" doesn't clash with the one of Graphic.
    Register<InterfaceGroup>(
        "InterfaceGroup", "alpha", 1, [](const InterfaceGroup& g) { return PropertyValue{g.alpha()}; },
        [](InterfaceGroup& g, const PropertyValue& v) { g.SetAlpha(v[0]); });
}

}  // namespace engine::InterfaceProperties
