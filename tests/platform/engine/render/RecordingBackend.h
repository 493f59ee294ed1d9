/*
 * Each DrawView call appends one View, and the list is not cleared between frames, so views.back()
 * is the latest view and an index counts from the start of the test. Names, colours and queues are
 * copied, but camera and target are plain pointers, good for comparing while their objects live.
 * The two read-back colours differ by default, so a test can tell a screen read from a texture
 * read.
 */
#pragma once
// A backend for tests: keeps what each view drew (values read at draw time, since handlers
// may swap materials back afterwards) and answers read-backs with flat colours.
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/CameraView.h"
#include "platform/engine/render/RenderBackend.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Renderer.h"

#include <string>
#include <vector>

namespace testing_support {

class RecordingBackend : public engine::RenderBackend {
public:
    struct Draw {
        std::string object;
        std::string material;
        engine::Color color;
        int queue = 0;
        engine::Vector4 mainTextureST;
    };
    struct View {
        engine::Camera* camera = nullptr;
        engine::RenderTexture* target = nullptr;
        int width = 0, height = 0;
        std::vector<Draw> draws;
        int lights = 0;
        engine::RenderSettingsValues settings;
        // Names in draw order, ready for comparison with an expected sequence.
        std::vector<std::string> Objects() const {
            std::vector<std::string> out;
            for (const auto& d : draws) out.push_back(d.object);
            return out;
        }
    };

    bool drawsPixels() const override { return true; }
    void BeginFrame(int, int) override { ++frames; }
    void DrawView(const engine::CameraView& v) override {
        // The values follow the field order of View; the empty braces stand for draws, which the
        // loop fills. A new field in View has to be matched here.
        View out{v.camera,       v.target, v.targetWidth,
                 v.targetHeight, {},       static_cast<int>(v.lights.size()),
                 v.settings};
        for (const auto& d : v.draws)
            out.draws.push_back({d.renderer->sceneObject()->name(),
                                 d.material ? d.material->name() : "", d.GetColor("_Color"),
                                 d.renderQueue, d.GetTextureScaleOffset("_MainTex")});
        views.push_back(std::move(out));
    }
    void EndFrame() override {}
    bool ReadScreen(engine::Texture2D& image) override {
        // Fills the image at the size the caller gave it, so size checks in tests exercise the
        // caller.
        image.Fill(screenColor);
        return true;
    }
    bool ReadRenderTexture(const engine::RenderTexture&, engine::Texture2D& image) override {
        image.Fill(targetColor);
        return true;
    }
    void ReleaseRenderTexture(const engine::RenderTexture& t) override {
        released.push_back(t.id());
    }

    int frames = 0;
    std::vector<View> views;
    // Ids rather than pointers, since the texture is going away when it is reported.
    std::vector<std::uint64_t> released;
    engine::Color screenColor = engine::Color::Blue();
    engine::Color targetColor = engine::Color::Green();
};

}  // namespace testing_support
