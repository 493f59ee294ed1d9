/*
 * Reads the screen back through the backend, and queues file names that RenderFrame writes after
 * the frame's views.
 */
#include "platform/engine/render/ScreenCapture.h"

#include "platform/engine/Application.h"
#include "platform/engine/render/RenderWorld.h"

#include <filesystem>

namespace engine {

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    auto image = std::make_shared<Texture2D>(Screen::width(), Screen::height(), "Screenshot");
    auto& backend = *detail::World().backend;
    // ReadScreen is tried only on a backend that draws; if it fails too, the image is filled with
    // black.
    if (!backend.drawsPixels() || !backend.ReadScreen(*image)) image->Fill(Color::Black());
    return image;
}

void ScreenCapture::CaptureScreenshot(std::string_view fileName) {
    std::filesystem::path file(fileName);
    if (file.is_relative()) file = std::filesystem::path(Application::persistentDataPath()) / file;
    // Only the path is stored; the pixels are read at the end of the next RenderFrame to finish.
    detail::World().pendingScreenshots.push_back(file.string());
}

}  // namespace engine
