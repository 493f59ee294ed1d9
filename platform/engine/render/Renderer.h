#pragma once
// The base of everything that draws: its materials (shared assets, or this renderer's own
// instances), a property block that overrides material values for this renderer only,
// sorting within transparent queues, and the notifications around each camera's drawing.
// A renderer draws while it is enabled and its object is active, for every camera whose
// culling mask includes the object's layer.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/render/Material.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class Mesh;

namespace RenderPipeline {
void RenderCamera(Camera& camera);
}  // namespace RenderPipeline

class Renderer : public Component {
public:
    // Shared materials: the assets as assigned. Editing them changes every renderer using them.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first shared material, or none.
    std::shared_ptr<Material> sharedMaterial() const;
    // Replaces the first slot (adds it when there is none).
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own instance of material `index`: the first call copies the shared
    // material (named "<name> (Instance)") into that slot, later calls return the same copy,
    // so changing it leaves the shared asset and other renderers alone. None when the slot
    // is empty or out of range.
    std::shared_ptr<Material> material(int index = 0);
    // Instances for every slot.
    std::vector<std::shared_ptr<Material>> materials();
    int materialCount() const { return static_cast<int>(materials_.size()); }

    // Per-renderer overrides of material values (the block is copied in and out).
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }
    bool HasPropertyBlock() const { return !block_.isEmpty(); }

    // Order among transparent renderers of one queue: lower layers, then lower orders, first.
    int sortingLayer = 0;
    int sortingOrder = 0;

    // Raised for each camera that is about to draw this renderer, before its materials are
    // read (so a handler may swap them), and after that camera has drawn it.
    Event<Camera*>& onBeforeRender() { return beforeRender_; }
    Event<Camera*>& onAfterRender() { return afterRender_; }

    // Whether there is anything to draw (a mesh, a sprite, at least two points).
    virtual bool HasGeometry() const = 0;

    // What this renderer draws, fixed by its class, so a backend picks its path without
    // testing types per draw.
    enum class Kind : std::uint8_t { Mesh, Sprite, Line };
    Kind kind() const { return kind_; }
    // The mesh drawn, for mesh renderers; none for the others.
    virtual std::shared_ptr<Mesh> drawnMesh() const { return nullptr; }
    // The frame a camera last drew this renderer (0: never).
    std::uint64_t lastRenderedFrame() const { return lastRenderedFrame_; }
    bool isVisible() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Renderer(Kind kind) : kind_(kind) {}

private:
    friend void RenderPipeline::RenderCamera(Camera& camera);  // stamps lastRenderedFrame_
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<std::weak_ptr<Material>> instances_;  // copies this renderer made of its shared materials
    MaterialPropertyBlock block_;
    Event<Camera*> beforeRender_, afterRender_;
    std::uint64_t lastRenderedFrame_ = 0;
    Kind kind_;
};

}  // namespace engine
