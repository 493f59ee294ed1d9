#pragma once
// Draws interface canvases: images (colour, sprite, filled part-way), shapes of the shape
// kit (one draw each, with the shape program), raw images and labels (laid out by the text
// package), each in its canvas's order with its final colour (tint and group alpha included). World
// canvases draw with every camera that sees their layer, camera canvases with their
// camera, overlays over the whole screen at the end of the frame. Vertices are built on the
// CPU in world space and drawn in batches that share a texture; a canvas seen in several
// views (both eyes) is built once and drawn into each.
#include "host/GlProgram.h"
#include "host/GlResourceCache.h"
#include "platform/engine/Camera.h"
#include "platform/text.h"

#include <memory>
#include <span>
#include <vector>

namespace engine {
class Canvas;
class Graphic;
class Image;
class RawImage;
class Text;
}  // namespace engine

namespace platform {
class Shape;
}

namespace host {

// One place a canvas is drawn: a viewport of the bound target (pixels; the scissor follows it)
// and the view-projection that maps into it.
struct InterfaceView {
    engine::Matrix4x4 viewProjection{1.f};
    int x = 0, y = 0, width = 0, height = 0;
};

class InterfaceRenderer {
public:
    InterfaceRenderer(GlResourceCache& resources, const GlProgram& program, const GlProgram& shapeProgram);

    // The world and camera canvases `camera` shows, after its scene, into each view.
    void DrawForCamera(const engine::Camera& camera, std::span<const InterfaceView> views);
    // Overlay canvases (laid out for the whole screen) into each view: all of them, or only
    // those that span both eyes, or only those that do not.
    enum class Overlays { All, SpanningBothEyes, InEachEye };
    void DrawOverlays(std::span<const InterfaceView> views, Overlays which = Overlays::All);
    // The whole of a screen of this size, as overlays see it.
    static InterfaceView OverlayView(int screenWidth, int screenHeight);

    // The vertices one graphic adds (for tests and the batcher): triangles in world space.
    void AppendGraphic(const engine::Graphic& graphic, std::vector<StreamVertex>& out,
                       std::shared_ptr<engine::Texture2D>& texture);

    // Draw calls since the last call.
    int TakeDrawCalls();

private:
    void DrawCanvas(const engine::Canvas& canvas, std::span<const InterfaceView> views);
    void AppendImage(const engine::Image& image, std::vector<StreamVertex>& out);
    void AppendShape(const platform::Shape& shape, std::vector<StreamVertex>& out);
    void SetShapeUniforms(const platform::Shape& shape);
    void AppendRawImage(const engine::RawImage& image, std::vector<StreamVertex>& out);
    void AppendText(const engine::Text& text, std::vector<StreamVertex>& out);

    GlResourceCache& resources_;
    const GlProgram& program_;
    const GlProgram& shapeProgram_;
    platform::GlyphAtlas glyphs_;
    std::vector<StreamVertex> vertices_;
    int drawCalls_ = 0;
};

}  // namespace host
