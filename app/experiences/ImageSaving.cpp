/*
 * Takes a photo with a given camera and passes it to the platform's gallery under a time-stamped
 * name. SaveScreenshot renders into a temporary target, reads the pixels back and makes them
 * opaque; WriteImageToDisk then names the image through FileName and starts the save. The returned
 * permission is the immediate answer, while the callback goes along with the save.
 */
#include "app/experiences/ImageSaving.h"

#include "platform/engine/render/RenderPipeline.h"
#include "platform/engine/render/RenderTexture.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace app {

std::string ImageSaving::FileName(std::string_view filePrefix, const std::tm& localTime, int tenths,
                                  std::string_view fileType) {
    std::string type(fileType);
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!type.empty() && type.front() == '.') type.erase(0, 1);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%m%d%Y_%H%M%S", &localTime);
    // 5 March 2024, 14:07:09 with 3 tenths, prefix "Screenshot" and type ".PNG" gives
    // "Screenshot03052024_1407093.png". The clamp keeps the tenths to one digit.
    return std::string(filePrefix) + stamp + std::to_string(std::clamp(tenths, 0, 9)) + "." + type;
}

platform::GalleryPermission ImageSaving::WriteImageToDisk(std::string_view, std::string_view filePrefix,
                                                          const engine::Texture2D* m_PhotoData,
                                                          std::string_view fileType,
                                                          platform::GallerySaveCallback onSaved) {
    if (!m_PhotoData) return platform::GalleryPermission::Denied;
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The remainder is the milliseconds within the second: 678 of them divide down to 6 tenths.
    const int tenths = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 100);
    return platform::GallerySaver::Current().SaveImageToGallery(
        *m_PhotoData, kAlbum, FileName(filePrefix, local, tenths, fileType), std::move(onSaved));
}

platform::GalleryPermission ImageSaving::SaveScreenshot(engine::Camera& photoCamera, int m_CameraWidth,
                                                        int m_CameraHeight, std::string_view fileType,
                                                        std::string_view path,
                                                        platform::GallerySaveCallback onSaved) {
    // A size without pixels takes the missing-image path: nothing is rendered, the result is
    // Denied and onSaved is not called.
    if (m_CameraWidth <= 0 || m_CameraHeight <= 0) return WriteImageToDisk(path, kFilePrefix, nullptr, fileType);
    // The target lives for this capture only: one kept past the engine would outlive its backend.
    engine::RenderTexture target(m_CameraWidth, m_CameraHeight, 24, "Screenshot");
    engine::RenderTexture* previous = photoCamera.targetTexture;
    photoCamera.targetTexture = &target;
    engine::RenderPipeline::RenderCamera(photoCamera);
    // The camera gets its former target back before the local one is destroyed, or it would keep a
    // dangling pointer.
    photoCamera.targetTexture = previous;
    std::shared_ptr<engine::Texture2D> photo = target.ReadPixels();
    auto& pixels = photo->MutablePixels();
    // Pixels are four bytes with alpha last, so the loop touches bytes 3, 7, 11 and so on.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // a photo has no transparency
    return WriteImageToDisk(path, kFilePrefix, photo.get(), fileType, std::move(onSaved));
}

}  // namespace app
