/*
 * Fills a cube map by turning a 90-degree camera to one face after another. CreateCubemap does
 * this within one call through a render texture, while CreateCubemapFromScreen starts a routine
 * that grabs the screen once per frame, with the other cameras off until EndScreenCapture restores
 * them. Both pass their images to CopyIntoFace. BlendFaces is a separate pass over a filled cube
 * map that softens its seams.
 */
#include "app/art/CubemapCreator.h"

#include "platform/engine/render/RenderPipeline.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/ScreenCapture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace app {
namespace {

// The read-back image (row 0 at the bottom) into a face (row 0 at the top), `scale` source
// pixels per face pixel from (x0, y0), sampled bilinearly.
void CopyIntoFace(const engine::Texture2D& read, engine::Texture2D& face, float x0, float y0, float scale) {
    const int size = face.width();
    if (scale == 1.f && x0 == 0.f && y0 == 0.f && read.width() == size && read.height() == size) {
        // Pixel for pixel: only the rows turn over (a capture per video frame relies on it).
        const std::size_t row = static_cast<std::size_t>(size) * 4;
        std::uint8_t* out = face.MutablePixels().data();
        for (int y = 0; y < size; ++y)
            std::memcpy(out + y * row, read.pixels().data() + (size - 1 - y) * row, row);
        return;
    }
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            // Pixel centres lie at half positions, hence 0.5 added before scaling and taken off
            // after. With scale 2 and x0 0, column 0 samples at 0.5, midway between source columns
            // 0 and 1.
            const float sx = x0 + (col + 0.5f) * scale - 0.5f;
            const float sy = y0 + (size - 1 - row + 0.5f) * scale - 0.5f;
            // Clamping repeats the border pixel for samples outside the image: at scale 0.5,
            // column 0 gives sx -0.25, so ix and fx both become 0.
            const int ix = std::clamp(static_cast<int>(std::floor(sx)), 0, read.width() - 1);
            const int iy = std::clamp(static_cast<int>(std::floor(sy)), 0, read.height() - 1);
            const int jx = std::min(ix + 1, read.width() - 1), jy = std::min(iy + 1, read.height() - 1);
            const float fx = std::clamp(sx - ix, 0.f, 1.f), fy = std::clamp(sy - iy, 0.f, 1.f);
            auto mix = [](const engine::Color& a, const engine::Color& b, float t) {
                return engine::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                                     a.a + (b.a - a.a) * t);
            };
            face.SetPixel(col, row, mix(mix(read.GetPixel(ix, iy), read.GetPixel(jx, iy), fx),
                                        mix(read.GetPixel(ix, jy), read.GetPixel(jx, jy), fx), fy));
        }
    }
}

}  // namespace

engine::Camera* CubemapCreator::MakeCaptureCamera() {
    engine::SceneObject* object = engine::SceneObject::Create(kCameraName, &transform());
    captureObject_ = object;
    return object->AddConfigured<engine::Camera>([&](engine::Camera& c) {
        c.fieldOfView = 90.f;
        c.depth = -10.f;
        c.nearClipPlane = nearClip;
        c.farClipPlane = farClip;
        c.backgroundColor = background;
        c.clearFlags = clearFlags;
        c.cullingMask = cullingMask;
    });
}

bool CubemapCreator::CreateCubemap() {
    if (!targetCubemap) {
        engine::Log::Warning("{}: no cube map to capture into", objectName());
        return false;
    }
    const int size = targetCubemap->size();
    engine::Camera* camera = MakeCaptureCamera();
    camera->SetEnabled(false);  // drawn by hand below, never by the frame's render step
    engine::RenderTexture target(size, size, 32, kCameraName);
    camera->targetTexture = &target;
    for (engine::CubemapFace face : kFaceOrder) {
        camera->transform().SetRotation(engine::Cubemap::FaceRotation(face));
        engine::RenderPipeline::RenderCamera(*camera);
        // Same size, so the mapping is a vertical flip.
        CopyIntoFace(*target.ReadPixels(), targetCubemap->face(face), 0.f, 0.f, 1.f);
    }
    // The render texture is a local object, so the camera must let go of it before the function
    // returns.
    camera->targetTexture = nullptr;
    targetCubemap->Apply(mipmap);
    engine::DestroyImmediate(camera->sceneObject());
    return true;
}

void CubemapCreator::CreateCubemapFromScreen() {
    // A second request during a capture is ignored; it would otherwise find the running capture's
    // camera and switch it off.
    if (!targetCubemap || isCapturingScreen()) return;
    if (engine::Screen::width() < engine::Screen::height()) {
        engine::Log::Warning("{}", kAspectWarning);
        return;
    }
    for (engine::Camera* other : engine::SceneObject::FindObjectsOfType<engine::Camera>()) {
        // Only cameras that were on are recorded, so the restore leaves the others off. The
        // capture camera is made after this loop and stays enabled.
        if (!other->enabled()) continue;
        other->SetEnabled(false);
        disabledCameras_.emplace_back(other);
    }
    screenCapture_ = StartRoutine(CaptureScreenFaces(MakeCaptureCamera()));
}

engine::Routine CubemapCreator::CaptureScreenFaces(engine::Ref<engine::Camera> camera) {
    const int size = targetCubemap->size();
    for (engine::CubemapFace face : kFaceOrder) {
        // The camera can be destroyed during a wait. The loop then stops early, but the faces done
        // so far are still applied and the other cameras restored.
        if (!camera) break;
        camera->transform().SetRotation(engine::Cubemap::FaceRotation(face));
        // The screen shows the new direction only after this frame is drawn, so the turn comes
        // before the wait and the screenshot after it.
        co_await engine::EndOfFrame{};
        const auto screen = engine::ScreenCapture::CaptureScreenshotAsTexture();
        const int side = std::min(screen->width(), screen->height());
        // Uses the centred square of the screen: 1920 by 1080 gives a side of 1080 and x0 420, and
        // a face of 512 takes about 2.11 screen pixels per face pixel.
        CopyIntoFace(*screen, targetCubemap->face(face), (screen->width() - side) * 0.5f,
                     (screen->height() - side) * 0.5f, static_cast<float>(side) / size);
    }
    targetCubemap->Apply(mipmap);
    EndScreenCapture();
}

// Serves both normal completion and OnDisable. With no capture running the list is empty, and
// cameras destroyed in the meantime are skipped.
void CubemapCreator::EndScreenCapture() {
    for (auto& other : disabledCameras_)
        if (other) other->SetEnabled(true);
    disabledCameras_.clear();
    if (captureObject_) engine::Destroy(captureObject_.get());
}

void CubemapCreator::OnDisable() { EndScreenCapture(); }

void CubemapCreator::BlendFaces() {
    if (!targetCubemap) return;
    const int size = targetCubemap->size();
    // Capping the width at half the face keeps the bands of opposite edges from overlapping. A
    // width of 8 on a face of 64 would give 0.25.
    const float band = 2.f * std::min(kBlendWidth, size / 2) / size;  // in face units, [-1, 1] across
    if (band <= 0.f) return;
    // Samples come from this copy, since the faces are overwritten as the loop runs and blended
    // pixels would otherwise be blended again.
    const engine::Cubemap before = *targetCubemap;
    for (int f = 0; f < 6; ++f) {
        const auto face = static_cast<engine::CubemapFace>(f);
        const engine::Quaternion q = engine::Cubemap::FaceRotation(face);
        const engine::Vector3 forward = q * engine::Vector3(0, 0, 1), right = q * engine::Vector3(1, 0, 0),
                              up = q * engine::Vector3(0, 1, 0);
        engine::Texture2D& out = targetCubemap->face(face);
        for (int row = 0; row < size; ++row) {
            for (int col = 0; col < size; ++col) {
                // The pixel centre in face units, with y turned over because row 0 is at the top:
                // at size 4, column 0 gives -0.75 and row 0 gives 0.75.
                const float px = (col + 0.5f) / size * 2 - 1, py = 1 - (row + 0.5f) / size * 2;
                engine::Color c = before.face(face).GetPixel(col, row);
                // Towards each nearby edge, mix in what lies as far beyond it on the next face.
                auto blend = [&](float along, float across, bool horizontal) {
                    const float toEdge = 1 - std::fabs(along);
                    if (toEdge >= band) return;
                    // Reflects the coordinate across its edge and keeps the sign: 0.9 becomes 1.1,
                    // a direction that lands on the neighbouring face.
                    const float mirrored = std::copysign(2 - std::fabs(along), along);
                    const engine::Vector3 beyond = horizontal ? forward + mirrored * right + across * up
                                                              : forward + across * right + mirrored * up;
                    const engine::Color n = before.Sample(beyond);
                    // Rises from 0 at the inner border of the band towards 0.5 at the edge, where
                    // both faces count equally. With a band of 0.25, a pixel 0.125 from the edge
                    // takes a quarter from the neighbour.
                    const float w = 0.5f * (1 - toEdge / band);
                    c = engine::Color(c.r + (n.r - c.r) * w, c.g + (n.g - c.g) * w, c.b + (n.b - c.b) * w,
                                      c.a + (n.a - c.a) * w);
                };
                blend(px, py, true);
                // Starts from the first blend's result, so pixels near a corner mix in both
                // neighbours.
                blend(py, px, false);
                out.SetPixel(col, row, c);
            }
        }
    }
    targetCubemap->Apply(mipmap);
}

}  // namespace app
