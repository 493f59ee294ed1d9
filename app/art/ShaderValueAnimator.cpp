/*
 * Writes each shader property that has a name to the renderer's material; an empty name switches
 * that write off, and without a renderer or material nothing happens.
 */
#include "app/art/ShaderValueAnimator.h"

#include "platform/engine/render/Renderer.h"

namespace app {

void ShaderValueAnimator::OnAfterFrame() {
    auto* renderer = GetComponent<engine::Renderer>();
    auto material = renderer ? renderer->material() : nullptr;
    if (!material) return;
    // The writes run in order, so if both float names are the same, value2 is what remains.
    if (!propertyName.empty()) material->SetFloat(propertyName, value);
    if (!propertyName2.empty()) material->SetFloat(propertyName2, value2);
    if (!colorProperty.empty()) material->SetColor(colorProperty, color);
    if (!colorProperty2.empty()) material->SetColor(colorProperty2, color2);
    if (firstPropertyIsTexture && !propertyName.empty()) material->SetTextureOffset(propertyName, textureOffset);
}

}  // namespace app
