#pragma once
// Capturing the screen: as an image now, or into a PNG file once this frame has rendered.
#include "platform/engine/Texture.h"

#include <memory>
#include <string_view>

namespace engine {

namespace ScreenCapture {
// The screen as last drawn: screen-sized RGBA, row 0 at the bottom. Opaque black when the
// backend draws nothing.
std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
// Writes the screen to a PNG file after this frame's rendering (a relative name is taken
// from the persistent data folder). A file that cannot be written is an error line.
void CaptureScreenshot(std::string_view fileName);
}  // namespace ScreenCapture

}  // namespace engine
