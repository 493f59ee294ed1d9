/*
 * Manages a renderer's material slots and its entry in the world's list of enabled renderers, from
 * which RenderCamera picks what to draw. Slots hold shared assets until material() swaps in a
 * private copy.
 */
#include "platform/engine/render/Renderer.h"

#include "platform/engine/Time.h"
#include "platform/engine/render/RenderWorld.h"

#include <algorithm>

namespace engine {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_.front() = std::move(material);
}

std::shared_ptr<Material> Renderer::material(int index) {
    if (index < 0 || index >= materialCount()) return nullptr;
    auto& slot = materials_[static_cast<std::size_t>(index)];
    if (!slot) return nullptr;
    // instances_ holds weak pointers, so a copy that was replaced in its slot and released
    // elsewhere has expired and is dropped here.
    std::erase_if(instances_, [](const std::weak_ptr<Material>& m) { return m.expired(); });
    // A slot already holding one of this renderer's copies is returned as it is, which prevents a
    // copy of a copy. Two slots sharing one asset still get a copy each.
    for (const auto& own : instances_)
        if (own.lock() == slot) return slot;
    auto copy = std::make_shared<Material>(*slot);
    copy->SetName(slot->name() + " (Instance)");
    instances_.push_back(copy);
    slot = std::move(copy);
    return slot;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(materials_.size());
    for (int i = 0; i < materialCount(); ++i) out.push_back(material(i));
    return out;
}

bool Renderer::isVisible() const {
    // Zero is tested apart because it means never drawn and would otherwise match a frame count of
    // 0.
    return lastRenderedFrame_ != 0 && lastRenderedFrame_ == Time::frameCount();
}

void Renderer::OnEnable() {
    detail::World().renderers.push_back(this);
}
void Renderer::OnDisable() {
    std::erase(detail::World().renderers, this);
}

}  // namespace engine
