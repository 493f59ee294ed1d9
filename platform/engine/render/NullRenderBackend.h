#pragma once
// The default backend: takes every view and draws nothing, so a headless run costs no GPU.
// It counts what it was given, which is all there is to see of it.
#include "platform/engine/render/RenderBackend.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
public:
    bool drawsPixels() const override { return false; }
    void BeginFrame(int, int) override { ++frames_; }
    void DrawView(const CameraView& view) override;
    void EndFrame() override {}
    bool ReadScreen(Texture2D&) override { return false; }
    bool ReadRenderTexture(const RenderTexture&, Texture2D&) override { return false; }
    void ReleaseRenderTexture(const RenderTexture&) override {}

    int frames() const { return frames_; }
    int views() const { return views_; }
    int drawCalls() const { return drawCalls_; }

private:
    int frames_ = 0, views_ = 0, drawCalls_ = 0;
};

}  // namespace engine
