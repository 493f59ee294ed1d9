/*
 * Lets a test step the engine, capture the screen as a texture and compare its pixels. SetUp
 * starts the engine first, then makes the GL context and hands the render pipeline a backend; a
 * derived fixture adds its camera and content after that. Without a context the test is skipped,
 * so a derived SetUp has to look at IsSkipped before going on.
 */
#pragma once
// A running engine drawing through the OpenGL ES backend into an off-screen screen, and
// helpers to read what it drew.
#include "host/EglHeadlessContext.h"
#include "host/GlRenderBackend.h"
#include "platform/engine.h"
#include "platform/engine/render/RenderPipeline.h"
#include "platform/engine/render/ScreenCapture.h"
#include "tests/support/EngineTest.h"

#include <cmath>
#include <memory>
#include <string>

namespace testing_support {

class GlEngineTest : public EngineTest {
protected:
    static constexpr int kWidth = 160, kHeight = 120;

    engine::EngineConfig Config() override {
        engine::EngineConfig c = EngineTest::Config();
        c.screenWidth = kWidth;
        c.screenHeight = kHeight;
        return c;
    }
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        context_ = std::make_unique<host::EglHeadlessContext>();
        if (!context_->Create(error)) GTEST_SKIP() << "no headless OpenGL ES: " << error;
        auto backend = host::GlRenderBackend::Create(host::ScreenTarget::Offscreen, error);
        ASSERT_TRUE(backend) << error;
        // Taken before the move below: the pipeline gets the ownership, and backend_ merely points
        // at the backend.
        backend_ = backend.get();
        engine::RenderPipeline::SetBackend(std::move(backend));
    }
    void TearDown() override {
        // The engine goes while the context still exists, since GL objects can only be deleted
        // with a context.
        engine_.reset();
        context_.reset();
    }

    // A camera at the origin looking along +z, clearing to black.
    engine::Camera* MakeCamera(const std::string& name = "Camera") {
        auto* cam = engine::SceneObject::Create(name)->AddConfigured<engine::Camera>([](engine::Camera& c) {
            c.clearFlags = engine::CameraClearFlags::SolidColor;
            c.backgroundColor = engine::Color::Black();
        });
        return cam;
    }
    std::shared_ptr<engine::Texture2D> Capture() { return engine::ScreenCapture::CaptureScreenshotAsTexture(); }

    // Alpha is not compared. The default tolerance lets each channel be about 20 of 255 levels
    // off.
    static bool Near(const engine::Color& a, const engine::Color& b, float tolerance = 0.08f) {
        return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
               std::fabs(a.b - b.b) <= tolerance;
    }
    // Pixels of `image` inside [x0, x1) x [y0, y1) that differ from `background`.
    static int CountDiffering(const engine::Texture2D& image, const engine::Color& background, int x0, int y0,
                              int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!Near(image.GetPixel(x, y), background)) ++n;
        return n;
    }

    std::unique_ptr<host::EglHeadlessContext> context_;
    host::GlRenderBackend* backend_ = nullptr;
};

}  // namespace testing_support
