#pragma once
// What one camera draws, handed to the backend: where it draws, its matrices and clear
// mode, the lights and scene-wide settings, and its draw calls in drawing order (by render
// queue; opaque queues front to back, transparent ones by sorting layer and order, then back
// to front).
#include "platform/engine/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderSettings.h"

#include <vector>

namespace engine {

class Mesh;
class Renderer;
class RenderTexture;

// One renderer drawn with one of its materials (a mesh renderer with two materials makes two).
// The geometry: a MeshRenderer's mesh() or a SkinnedMeshRenderer's sharedMesh under
// localToWorld; SpriteRenderer::BuildMesh under localToWorld; LineRenderer::BuildMesh, already
// in world space.
struct DrawCall {
    Renderer* renderer = nullptr;
    std::shared_ptr<Mesh> mesh;  // Renderer::drawnMesh()
    const Material* material = nullptr;  // none: the backend's fallback look
    int materialIndex = 0;
    int renderQueue = RenderQueue::kGeometry;
    float viewDepth = 0;  // distance of the renderer's position along the camera's forward
    Matrix4x4 localToWorld{1.f};

    // The values the shader sees: the renderer's property block over the material. Texture
    // scale and offset come as (scale x, scale y, offset x, offset y), overridden by a block
    // vector named "<texture>_ST".
    float GetFloat(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    Vector4 GetVector(std::string_view name) const;
    std::shared_ptr<Texture2D> GetTexture(std::string_view name) const;
    Vector4 GetTextureScaleOffset(std::string_view textureName) const;
};

struct CameraView {
    Camera* camera = nullptr;
    RenderTexture* target = nullptr;  // none: the screen
    int targetWidth = 0, targetHeight = 0;
    Rect pixelRect;
    Matrix4x4 worldToCamera{1.f};
    Matrix4x4 projection{1.f};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor;
    StereoTargetEye stereoTargetEye = StereoTargetEye::Both;
    std::vector<DrawCall> draws;
    std::vector<Light*> lights;
    RenderSettingsValues settings;
};

}  // namespace engine
