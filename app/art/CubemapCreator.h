#pragma once
// Captures the scene around the object into a cube map: six 90-degree views rendered off
// screen in one call, or one face per frame grabbed from the screen. BlendFaces smooths the
// seams between faces afterwards.
#include "platform/engine.h"
#include "platform/engine/render/Cubemap.h"

#include <array>
#include <memory>
#include <vector>

namespace app {

class CubemapCreator : public engine::Component {
public:
    static constexpr const char* kCameraName = "CubemapCamera";
    static constexpr const char* kAspectWarning = "Ensure that your Game View is more wide than tall!";
    // The capture order of the faces.
    static constexpr std::array<engine::CubemapFace, 6> kFaceOrder{
        engine::CubemapFace::PositiveZ, engine::CubemapFace::PositiveX, engine::CubemapFace::NegativeX,
        engine::CubemapFace::NegativeZ, engine::CubemapFace::PositiveY, engine::CubemapFace::NegativeY};
    // How far from each face edge BlendFaces reaches, in pixels (at most half a face).
    static constexpr int kBlendWidth = 510;

    std::shared_ptr<engine::Cubemap> targetCubemap;
    engine::CameraClearFlags clearFlags = engine::CameraClearFlags::Skybox;
    engine::Color background = engine::Color::Black();
    unsigned cullingMask = ~0u;
    float nearClip = 0.3f;
    float farClip = 1000.f;
    bool mipmap = false;

    // Renders all six faces now; false without a target cube map.
    bool CreateCubemap();
    // Captures one face per frame from the centred square of the screen, with every other
    // camera off meanwhile; refused with a warning on a screen taller than wide.
    void CreateCubemapFromScreen();
    bool isCapturingScreen() const { return IsRunning(screenCapture_); }
    void BlendFaces();

    // A screen capture cut short gives the other cameras back.
    void OnDisable() override;

private:
    engine::Camera* MakeCaptureCamera();
    engine::Routine CaptureScreenFaces(engine::Ref<engine::Camera> camera);
    void EndScreenCapture();

    engine::RoutineHandle screenCapture_;
    std::vector<engine::Ref<engine::Camera>> disabledCameras_;
    engine::Ref<engine::SceneObject> captureObject_;
};

}  // namespace app
