#pragma once
// Draws interface canvases: images (colour, sprite, filled part-way), shapes of the shape
// kit (one draw each, with the shape program), raw images and labels (laid out by the text
// package), each in its canvas's order with its final colour (tint and group alpha included). World
// canvases draw with every camera that sees their layer, camera canvases with their
// camera, overlays over the whole screen at the end of the frame. Vertices are built on the
// CPU in world space and drawn in batches that share a texture.
#include "host/GlProgram.h"
#include "host/GlResourceCache.h"
#include "platform/engine/Camera.h"
#include "platform/text.h"

#include <memory>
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

class InterfaceRenderer {
public:
    InterfaceRenderer(GlResourceCache& resources, const GlProgram& program, const GlProgram& shapeProgram);

    // The world and camera canvases `camera` shows, after its scene (the program's view
    // uniforms are set by the caller).
    void DrawForCamera(const engine::Camera& camera, const engine::Matrix4x4& viewProjection);
    // Overlay canvases over a screen of this size.
    void DrawOverlays(int screenWidth, int screenHeight);

    // The vertices one graphic adds (for tests and the batcher): triangles in world space.
    void AppendGraphic(const engine::Graphic& graphic, std::vector<StreamVertex>& out,
                       std::shared_ptr<engine::Texture2D>& texture);

    // Draw calls since the last call.
    int TakeDrawCalls();

private:
    void DrawCanvas(const engine::Canvas& canvas, const engine::Matrix4x4& viewProjection);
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
