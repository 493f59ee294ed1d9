#pragma once
// The interface layer's animatable properties, for animator tracks:
//   InterfaceRect anchoredPosition (2), sizeDelta (2); Graphic color (4), alpha (1);
//   Image fillAmount (1); InterfaceGroup alpha (1).
// "Graphic" finds any graphic (image, raw image, text).
namespace engine::InterfaceProperties {

// Registers them with PropertyBindings; call once before loading controllers that use them.
void Register();

}  // namespace engine::InterfaceProperties
