/*
 * Checks the two ways of capturing the screen and the PNG encoding behind them. An immediate
 * capture returns a texture at once, while a capture by file name is only a request that the next
 * Step() turns into a file. The tests decode the PNG bytes again with stb_image, so they compare
 * size and pixels as another reader would see them. Files go into the data_ folder of the fixture.
 */
#include "platform/engine/render/ImageEncoding.h"
#include "platform/engine/render/RenderPipeline.h"
#include "platform/engine/render/ScreenCapture.h"

#include "tests/platform/engine/render/RecordingBackend.h"
#include "tests/support/EngineTest.h"

#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace engine;

namespace {

struct Decoded {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
};

// Decodes to four channels whatever the file holds. Bytes that do not decode give an empty
// Decoded, so the size checks in the tests fail with 0 instead of reading a null pointer.
Decoded DecodePng(const std::vector<std::uint8_t>& png) {
    Decoded d;
    int n = 0;
    // The flip flag is global to stb_image, so it is set here to keep the top row first whatever
    // was set before.
    stbi_set_flip_vertically_on_load(0);
    unsigned char* p =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &d.width, &d.height, &n, 4);
    if (!p) return {};
    d.rgba.assign(p,
                  p + static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height) * 4);
    stbi_image_free(p);
    return d;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RenderCaptureTest : public testing_support::EngineTest {};

TEST_F(RenderCaptureTest, HeadlessCaptureIsAnOpaqueImageOfTheScreensSizeAndAValidPng) {
    Screen::SetSize(320, 200);
    SceneObject::Create("camera")->AddComponent<Camera>();
    Step();
    auto shot = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 320);
    EXPECT_EQ(shot->height(), 200);
    EXPECT_EQ(shot->GetPixel(319, 199), Color::Black());

    std::vector<std::uint8_t> png = ImageEncoding::EncodeToPNG(*shot);
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Must stop the test when it fails: std::equal below reads eight bytes from png.
    ASSERT_GE(png.size(), 8u);
    EXPECT_TRUE(std::equal(signature, signature + 8, png.begin()));
    Decoded d = DecodePng(png);
    EXPECT_EQ(d.width, 320);
    EXPECT_EQ(d.height, 200);
}

TEST_F(RenderCaptureTest, CaptureReadsWhatADrawingBackendShows) {
    auto b = std::make_unique<testing_support::RecordingBackend>();
    // Set before the move, since b is null afterwards.
    b->screenColor = Color::Red();
    RenderPipeline::SetBackend(std::move(b));
    auto shot = ScreenCapture::CaptureScreenshotAsTexture();
    EXPECT_EQ(shot->width(), Screen::width());
    EXPECT_EQ(shot->GetPixel(0, 0), Color::Red());
}

TEST_F(RenderCaptureTest, PngRunsTopRowFirstWhileTexturesKeepRowZeroAtTheBottom) {
    Texture2D image(3, 2);
    image.Fill(Color::Blue());
    // Texture rows count from the bottom and PNG rows from the top, so (0, 0) comes back in
    // decoded row 1 and (2, 1) in row 0.
    image.SetPixel(0, 0, Color::Red());     // bottom-left
    image.SetPixel(2, 1, {0, 1, 0, 0.5f});  // top-right, half transparent
    Decoded d = DecodePng(ImageEncoding::EncodeToPNG(image));
    ASSERT_EQ(d.width, 3);
    ASSERT_EQ(d.height, 2);
    // Four bytes per pixel, three pixels per row: px(2, 0) starts at byte 8 and px(0, 1) at byte
    // 12.
    auto px = [&](int x, int row) { return &d.rgba[static_cast<std::size_t>((row * 3 + x) * 4)]; };
    EXPECT_EQ(px(0, 1)[0], 255);  // the file's last row is the bottom
    EXPECT_EQ(px(2, 0)[1], 255);
    // 0.5 * 255 is 127.5, which has to round up to 128 and not be cut to 127.
    EXPECT_EQ(px(2, 0)[3], 128);
    EXPECT_EQ(px(1, 0)[2], 255);
}

TEST_F(RenderCaptureTest, ScreenshotFileIsWrittenInTheDataFolderAfterTheFramesRendering) {
    Screen::SetSize(64, 48);
    ScreenCapture::CaptureScreenshot("Screenshot-17-03-2026-14-05-09.png");
    std::string file = data_ / "Screenshot-17-03-2026-14-05-09.png";
    EXPECT_FALSE(std::filesystem::exists(file));
    Step();
    ASSERT_TRUE(std::filesystem::exists(file));
    Decoded d = DecodePng(ReadFile(file));
    EXPECT_EQ(d.width, 64);
    EXPECT_EQ(d.height, 48);
    // Removing the file makes a repeated write visible: a request still pending would create it
    // again in the second Step().
    std::filesystem::remove(file);
    Step();
    EXPECT_FALSE(std::filesystem::exists(file));  // one request, one file
}

TEST_F(RenderCaptureTest, EveryScreenshotRequestedInOneFrameGetsItsFile) {
    Screen::SetSize(32, 16);
    ScreenCapture::CaptureScreenshot("first.png");
    ScreenCapture::CaptureScreenshot("second.png");
    Step();
    for (const char* name : {"first.png", "second.png"}) {
        Decoded d = DecodePng(ReadFile(data_ / name));
        EXPECT_EQ(d.width, 32) << name;
        EXPECT_EQ(d.height, 16) << name;
    }
}

TEST_F(RenderCaptureTest, UnwritablePngPathIsAnErrorLineAndFalse) {
    LogCapture log;
    Texture2D image(2, 2);
    std::string blocker = data_ / "blocker";
    // The temporary stream closes at the end of this statement, so a regular file stands where the
    // path below needs a folder.
    std::ofstream(blocker) << "a file, not a folder";
    EXPECT_FALSE(ImageEncoding::WritePNG(image, blocker + "/shot.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "blocker/shot.png"));
    // The folder is writable here, so the failure comes from the image having no pixels.
    EXPECT_FALSE(ImageEncoding::WritePNG(Texture2D(0, 0), data_ / "empty.png"));
    EXPECT_TRUE(ImageEncoding::EncodeToPNG(Texture2D(0, 0)).empty());
}

}  // namespace
