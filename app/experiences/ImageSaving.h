#pragma once
// Photos: a camera rendered off screen and stored in the gallery album "TidewanderScreenshots"
// as "Screenshot" + local time ("MMddyyyy_HHmmssf") + "." + type.
#include "platform/engine.h"
#include "platform/gallery.h"

#include <ctime>
#include <string>
#include <string_view>

namespace app {

class ImageSaving {
public:
    static constexpr const char* kAlbum = "TidewanderScreenshots";
    static constexpr const char* kFilePrefix = "Screenshot";

    // Renders `photoCamera` once into a width x height target, reads it back as an opaque
    // image and hands it to WriteImageToDisk. `onSaved` (optional) hears how the write ended.
    static platform::GalleryPermission SaveScreenshot(engine::Camera& photoCamera, int m_CameraWidth,
                                                      int m_CameraHeight, std::string_view fileType,
                                                      std::string_view path,
                                                      platform::GallerySaveCallback onSaved = {});
    // Saves the image to the gallery (`folder` takes no part in it); Denied without an image.
    static platform::GalleryPermission WriteImageToDisk(std::string_view folder, std::string_view filePrefix,
                                                        const engine::Texture2D* m_PhotoData,
                                                        std::string_view fileType,
                                                        platform::GallerySaveCallback onSaved = {});

    // "<prefix>MMddyyyy_HHmmssf.<type>" for a local time with its tenths of a second; the
    // type lower-cased, one leading dot dropped.
    static std::string FileName(std::string_view filePrefix, const std::tm& localTime, int tenths,
                                std::string_view fileType);
};

}  // namespace app
