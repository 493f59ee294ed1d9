/*
 * Turns the graphics of each canvas into world-space triangles and draws them blended, in draw
 * order. DrawForCamera and DrawOverlays set the GL state and choose the canvases; DrawCanvas then
 * collects vertices through the Append methods, joins neighbours that can share a draw, uploads
 * everything once and replays it for each view. Shapes go out one by one with their own program,
 * which gets outline, shadow and fill as uniforms, while other graphics carry their colour in the
 * vertices and have partial fills cut into the geometry.
 */
#include "host/InterfaceRenderer.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "platform/shapes.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace host {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Maps points of the unit square onto a rectangle of the graphic (local units) and onto
// its texture region, and writes world-space vertices.
struct QuadMapper {
    // Held by reference, so a mapper must not outlive the matrix it was built with.
    const engine::Matrix4x4& localToWorld;
    Rect local, uv;
    Color color;

    StreamVertex At(Vector2 p) const {
        // Position and texture coordinate use the same fraction, so a partial fill crops the
        // picture instead of squeezing it. With local.x = 10 and a width of 100, p.x = 0.5 lands
        // on x = 60 and halfway across the uv region.
        Vector3 w = engine::Math::MultiplyPoint(
            localToWorld, Vector3(local.x + p.x * local.width, local.y + p.y * local.height, 0.f));
        return {{w.x, w.y, w.z}, {uv.x + p.x * uv.width, uv.y + p.y * uv.height}, {color.r, color.g, color.b, color.a}};
    }
    void Triangle(Vector2 a, Vector2 b, Vector2 c, std::vector<StreamVertex>& out) const {
        out.push_back(At(a));
        out.push_back(At(b));
        out.push_back(At(c));
    }
    void Quad(Vector2 min, Vector2 max, std::vector<StreamVertex>& out) const {
        // Six vertices with no index buffer; the two triangles share the diagonal from min to max.
        Triangle(min, {min.x, max.y}, max, out);
        Triangle(min, max, {max.x, min.y}, out);
    }
};

// Where a ray from `centre` at `angle` (radians) leaves the unit square.
Vector2 SquareExit(Vector2 centre, float angle) {
    Vector2 d(std::cos(angle), std::sin(angle));
    // The nearest side ahead wins: from (0.5, 0.5) at 0 degrees t is 0.5 and the exit is (1, 0.5).
    // Components close to zero are skipped, because the cosine of 90 degrees comes out as a tiny
    // negative number in float; with the centre on the left edge it would give t = 0 and collapse
    // the ray.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1.f - centre.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -centre.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.f - centre.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -centre.y / d.y);
    return centre + d * t;
}

// The sector of the unit square swept from `start` by `sweep` degrees round `centre`, as a fan.
void AppendSector(const QuadMapper& map, Vector2 centre, float startDegrees, float sweepDegrees,
                  std::vector<StreamVertex>& out) {
    if (std::fabs(sweepDegrees) < 1e-3f) return;
    // Step at most 45 degrees so every square corner inside the sweep is a fan point.
    int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweepDegrees) / 45.f)));
    std::vector<float> angles;
    // Ordering the limits lets a negative sweep yield the same fan as a positive one.
    float lo = std::min(startDegrees, startDegrees + sweepDegrees), hi = std::max(startDegrees, startDegrees + sweepDegrees);
    angles.push_back(lo);
    // Corners inside the sweep join the fan at their own angle. Seen from (0.5, 0), the corner (1,
    // 1) lies at about 63.4 degrees, between the even steps, and a triangle spanning that angle
    // would cut the corner off.
    for (Vector2 corner : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
        Vector2 d = corner - centre;
        // A centre that sits on this corner has no direction to it.
        if (glm::length(d) < 1e-6f) continue;
        float a = std::atan2(d.y, d.x) * engine::Math::kRad2Deg;
        // atan2 answers within -180 to 180, while a sweep may reach beyond, so whole turns are
        // tried as well: in a sweep from -270 to 90 the corner at 135 is found as -225.
        for (float k = -720.f; k <= 720.f; k += 360.f)
            if (a + k > lo && a + k < hi) angles.push_back(a + k);
    }
    for (int i = 1; i < steps; ++i) angles.push_back(lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(steps));
    angles.push_back(hi);
    // Neighbours in the sorted list form the triangles; an angle that occurs twice only adds one
    // without area.
    std::sort(angles.begin(), angles.end());
    for (std::size_t i = 0; i + 1 < angles.size(); ++i)
        map.Triangle(centre, SquareExit(centre, angles[i] * engine::Math::kDeg2Rad),
                     SquareExit(centre, angles[i + 1] * engine::Math::kDeg2Rad), out);
}

// The part of its texture an image's sprite covers, 0..1 (all of it without a sprite).
Rect SpriteRegion(const engine::Image& image) {
    if (!image.sprite || !image.sprite->texture) return {0, 0, 1, 1};
    const engine::Sprite& s = *image.sprite;
    // At least 1, so an empty texture does not divide by zero. A sprite 64 pixels wide at x = 128
    // of a 256 pixel texture gives x = 0.5 and width = 0.25.
    float w = static_cast<float>(std::max(s.texture->width(), 1));
    float h = static_cast<float>(std::max(s.texture->height(), 1));
    return {s.rect.x / w, s.rect.y / h, s.rect.width / w, s.rect.height / h};
}

// The sector a radial fill shows, in degrees counter-clockwise from +x round a centre given
// as a fraction of the rectangle.
struct RadialSector {
    Vector2 centre{0.5f, 0.5f};
    float fromDegrees = 0, toDegrees = 0;
};

RadialSector RadialFillSector(const engine::Image& image) {
    // The origin indexes the four-entry tables below, so it is forced into their range.
    int origin = std::clamp(image.fillOrigin, 0, 3);
    RadialSector sector;
    float start = 0, range = 360;
    if (image.fillMethod == engine::FillMethod::Radial90) {
        range = 90;
        static const Vector2 centres[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // The angle at which a clockwise fill begins. Each is paired with its centre so that the
        // quarter turn down from it lies inside the rectangle: from (0, 0) it runs from 90 to 0
        // degrees.
        static const float starts[] = {90, 0, -90, 180};
        sector.centre = centres[origin];
        start = starts[origin];
    } else if (image.fillMethod == engine::FillMethod::Radial180) {
        range = 180;
        static const Vector2 centres[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        // Paired in the same way for half turns: from the middle of the bottom edge, 180 down to 0
        // degrees.
        static const float starts[] = {180, 90, 0, -90};
        sector.centre = centres[origin];
        start = starts[origin];
    } else {
        static const float starts[] = {-90, 0, 90, 180};  // bottom, right, top, left
        start = starts[origin];
    }
    // Clockwise sweeps down from the start; counter-clockwise up from the range's far end
    // (from the start itself for a whole turn).
    float sweep = image.fillAmount() * range;
    // For Radial90 at origin 0, half filled, the sweep is 45: clockwise shows 45 to 90 degrees,
    // counter-clockwise 0 to 45.
    if (image.fillClockwise) sector = {sector.centre, start - sweep, start};
    else {
        float from = range == 360 ? start : start - range;
        sector = {sector.centre, from, from + sweep};
    }
    return sector;
}

void AppendFilled(const engine::Image& image, const QuadMapper& map, std::vector<StreamVertex>& out) {
    float f = image.fillAmount();
    // Adding no vertices makes DrawCanvas leave the graphic out altogether.
    if (f <= 0.f) return;
    int origin = image.fillOrigin;
    switch (image.fillMethod) {
        case engine::FillMethod::Horizontal:
            // A quarter filled from the right covers 0.75 to 1 of the width, and the same part of
            // the texture.
            if (origin == static_cast<int>(engine::FillOriginHorizontal::Right)) map.Quad({1.f - f, 0}, {1, 1}, out);
            else map.Quad({0, 0}, {f, 1}, out);
            return;
        case engine::FillMethod::Vertical:
            if (origin == static_cast<int>(engine::FillOriginVertical::Top)) map.Quad({0, 1.f - f}, {1, 1}, out);
            else map.Quad({0, 0}, {1, f}, out);
            return;
        default: break;
    }
    RadialSector sector = RadialFillSector(image);
    AppendSector(map, sector.centre, sector.fromDegrees, sector.toDegrees - sector.fromDegrees, out);
}

}  // namespace

InterfaceRenderer::InterfaceRenderer(GlResourceCache& resources, const GlProgram& program,
                                     const GlProgram& shapeProgram)
    : resources_(resources), program_(program), shapeProgram_(shapeProgram) {}

int InterfaceRenderer::TakeDrawCalls() {
    // Hands over the count since the last call and starts again from zero, so each draw is
    // reported once.
    int n = drawCalls_;
    drawCalls_ = 0;
    return n;
}

void InterfaceRenderer::AppendImage(const engine::Image& image, std::vector<StreamVertex>& out) {
    QuadMapper map{image.transform().localToWorldMatrix(), image.GetDrawingRect(), SpriteRegion(image),
                   image.finalColor()};
    if (image.type == engine::ImageType::Filled) AppendFilled(image, map, out);
    else map.Quad({0, 0}, {1, 1}, out);
}

void InterfaceRenderer::AppendShape(const platform::Shape& shape, std::vector<StreamVertex>& out) {
    // A partial fill is not cut here: the quad stays whole and SetShapeUniforms describes the fill
    // to the shader.
    if (shape.type == engine::ImageType::Filled && shape.fillAmount() <= 0.f) return;
    Rect r = shape.rectTransform()->rect();
    // Written in the positive so that a NaN size is refused along with zero and negative ones.
    if (!(r.width > 0 && r.height > 0)) return;
    // Room for the shadow and for the half pixel of anti-aliasing outside the outline.
    float margin = shape.DrawMargin() + 0.02f * std::max(r.width, r.height) + 1.f;
    // Grown on all four sides: a 200 x 100 shape with a DrawMargin of 10 gets a margin of 10 + 4 +
    // 1 = 15 and a quad of 230 x 130.
    Rect quad{r.x - margin, r.y - margin, r.width + 2 * margin, r.height + 2 * margin};
    // The uv carries the local point: the shader measures the shape there.
    QuadMapper map{shape.transform().localToWorldMatrix(), quad, quad, Color::White()};
    // The mapper's colour is white because the shape's real colours travel as uniforms.
    map.Quad({0, 0}, {1, 1}, out);
}

void InterfaceRenderer::SetShapeUniforms(const platform::Shape& shape) {
    // glUniform calls act on the program in use, so the shape program must be bound before this is
    // called.
    const GlProgram& p = shapeProgram_;
    using platform::ShapeValue;
    constexpr float kLimit = 1e6f;
    Rect r = shape.rectTransform()->rect();
    Color fill = shape.finalColor(), border = shape.finalBorderColor(), shadow = shape.shadow.color;
    // The shadow's colour is read straight from the shape, so the alpha of its interface groups
    // and of its tint is applied here; without it the shadow would stay behind when a panel fades
    // out.
    shadow.a *= engine::InterfaceGroup::CombinedAlpha(shape.sceneObject()) * shape.tint.a;
    glUniform4f(p[Uniform::Color], fill.r, fill.g, fill.b, fill.a);
    glUniform4f(p[Uniform::BorderColor], border.r, border.g, border.b, border.a);
    glUniform4f(p[Uniform::ShadowColor], shadow.r, shadow.g, shadow.b, ShapeValue(shadow.a, 0, 1));
    glUniform4f(p[Uniform::ShapeRect], r.x, r.y, r.width, r.height);
    // Each stays zero unless the shape is of the class that has it. Anything that is not a Circle
    // is sent as kind 1, so a shape that is not a RoundedRect either goes as kind 1 with corner 0.
    float corner = 0, ring = 0;
    auto* circle = dynamic_cast<const platform::Circle*>(&shape);
    if (auto* rounded = dynamic_cast<const platform::RoundedRect*>(&shape))
        corner = ShapeValue(rounded->cornerRadius, 0, kLimit);
    if (circle) ring = ShapeValue(circle->ringThickness, 0, kLimit);
    glUniform1i(p[Uniform::ShapeKind], circle ? 0 : 1);
    glUniform3f(p[Uniform::ShapeParams], corner, ring, ShapeValue(shape.borderWidth, 0, kLimit));
    glUniform4f(p[Uniform::ShadowParams], ShapeValue(shape.shadow.offset.x, -kLimit, kLimit),
                ShapeValue(shape.shadow.offset.y, -kLimit, kLimit), ShapeValue(shape.shadow.softness, 0, kLimit),
                ShapeValue(shape.shadow.spread, 0, kLimit));
    Rect uv = SpriteRegion(shape);
    glUniform4f(p[Uniform::SpriteRect], uv.x, uv.y, uv.width, uv.height);

    // The fill as a signed distance too: a half plane for linear fills, a wedge for radial ones.
    int mode = 0;
    Vector4 params(0);
    float f = shape.fillAmount();
    // A complete fill keeps mode 0, so no edge is computed for it.
    if (shape.type == engine::ImageType::Filled && f < 1.f) {
        bool right = shape.fillOrigin == static_cast<int>(engine::FillOriginHorizontal::Right);
        bool top = shape.fillOrigin == static_cast<int>(engine::FillOriginVertical::Top);
        switch (shape.fillMethod) {
            case engine::FillMethod::Horizontal:
                mode = 1;
                // A direction and an offset: the filled side is where the point's product with the
                // direction does not exceed the offset. With x = 0, a width of 200 and a quarter
                // filled, the left origin gives (1, 0, 50), or x up to 50, and the right one (-1,
                // 0, -150), or x from 150.
                params = right ? Vector4(-1, 0, -(r.xMax() - f * r.width), 0) : Vector4(1, 0, r.x + f * r.width, 0);
                break;
            case engine::FillMethod::Vertical:
                mode = 1;
                params = top ? Vector4(0, -1, -(r.yMax() - f * r.height), 0) : Vector4(0, 1, r.y + f * r.height, 0);
                break;
            default: {
                RadialSector sector = RadialFillSector(shape);
                mode = 2;
                // The wedge is sent as its middle direction and half its opening, in radians: a
                // sector from 0 to 90 degrees becomes 45 and 45 degrees, about 0.785 each.
                float bisector = (sector.fromDegrees + sector.toDegrees) * 0.5f * engine::Math::kDeg2Rad;
                float aperture = (sector.toDegrees - sector.fromDegrees) * 0.5f * engine::Math::kDeg2Rad;
                // The centre is turned from a fraction into local units, the space the quad's uv
                // carries.
                params = Vector4(r.x + sector.centre.x * r.width, r.y + sector.centre.y * r.height, bisector, aperture);
            }
        }
    }
    glUniform1i(p[Uniform::FillMode], mode);
    glUniform4f(p[Uniform::FillParams], params.x, params.y, params.z, params.w);
}

void InterfaceRenderer::AppendRawImage(const engine::RawImage& image, std::vector<StreamVertex>& out) {
    QuadMapper map{image.transform().localToWorldMatrix(), image.rectTransform()->rect(), image.uvRect,
                   image.finalColor()};
    map.Quad({0, 0}, {1, 1}, out);
}

void InterfaceRenderer::AppendText(const engine::Text& text, std::vector<StreamVertex>& out) {
    if (text.text.empty()) return;
    platform::TextLayout layout = platform::LayOutText(text, glyphs_);
    const engine::Matrix4x4& m = text.transform().localToWorldMatrix();
    for (const platform::PlacedGlyph& placed : layout.glyphs) {
        const auto& g = placed.glyph;
        // The glyph's top is measured upwards from the baseline, so its height is taken off to
        // reach the lower edge: a baseline at 100, top 12 and height 15 put the edge at 97, three
        // below the baseline.
        Rect quad{placed.origin.x + g.left, placed.origin.y + g.top - static_cast<float>(g.height),
                  static_cast<float>(g.width), static_cast<float>(g.height)};
        QuadMapper{m, quad, g.uv, placed.color}.Quad({0, 0}, {1, 1}, out);
    }
}

void InterfaceRenderer::AppendGraphic(const engine::Graphic& graphic, std::vector<StreamVertex>& out,
                                      std::shared_ptr<engine::Texture2D>& texture) {
    // DrawCanvas passes the same variable for every graphic, so the previous one's texture has to
    // be cleared first.
    texture.reset();
    if (!graphic.rectTransform()) return;
    // A Shape is also an Image, so it must be tested first or it would be drawn as a plain
    // picture.
    if (auto* shape = dynamic_cast<const platform::Shape*>(&graphic)) {
        if (shape->sprite) texture = shape->sprite->texture;
        AppendShape(*shape, out);
    } else if (auto* image = dynamic_cast<const engine::Image*>(&graphic)) {
        if (image->sprite) texture = image->sprite->texture;
        AppendImage(*image, out);
    } else if (auto* raw = dynamic_cast<const engine::RawImage*>(&graphic)) {
        texture = raw->texture;
        AppendRawImage(*raw, out);
    } else if (auto* label = dynamic_cast<const engine::Text*>(&graphic)) {
        AppendText(*label, out);
        // Read after the layout, since looking glyphs up can rasterise new ones into the atlas.
        texture = glyphs_.texture();
    }
}

void InterfaceRenderer::DrawCanvas(const engine::Canvas& canvas, std::span<const InterfaceView> views) {
    struct Batch {
        // Holding the pointer keeps the texture alive until the batch has been drawn.
        std::shared_ptr<engine::Texture2D> texture;
        std::size_t first, count;
        const platform::Shape* shape;  // drawn alone with the shape program
    };
    std::vector<Batch> batches;
    // Clearing keeps the allocated memory for the next canvas.
    vertices_.clear();
    std::shared_ptr<engine::Texture2D> texture;
    for (engine::Graphic* graphic : canvas.GraphicsInDrawOrder()) {
        std::size_t first = vertices_.size();
        AppendGraphic(*graphic, vertices_, texture);
        std::size_t count = vertices_.size() - first;
        if (count == 0) continue;
        auto* shape = dynamic_cast<const platform::Shape*>(graphic);
        // Only the batch just before can be extended, which preserves the painting order: two
        // labels in a row become one draw, but label, picture, label stay three. Shapes never
        // join, as each needs its own uniforms.
        if (!shape && !batches.empty() && !batches.back().shape && batches.back().texture == texture)
            batches.back().count += count;
        else batches.push_back({texture, first, count, shape});
    }
    if (batches.empty()) return;
    // Uniform values belong to a program, so both receive them. The model matrix is the identity
    // because the vertices are already in world space.
    for (const GlProgram* p : {&shapeProgram_, &program_}) {
        glUseProgram(p->id());
        glUniformMatrix4fv((*p)[Uniform::Model], 1, GL_FALSE, glm::value_ptr(engine::Matrix4x4(1.f)));
        glUniform4f((*p)[Uniform::MainTexST], 1, 1, 0, 0);
        glUniform1i((*p)[Uniform::MainTex], 0);
    }
    // These reach program_ because the loop above binds it last; changing the order of that loop
    // would send them to the shape program.
    glUniform4f(program_[Uniform::Color], 1, 1, 1, 1);
    glUniform1f(program_[Uniform::Opacity], 1.f);
    glUniform1f(program_[Uniform::Cutoff], -1.f);
    glActiveTexture(GL_TEXTURE0);
    // Textures first: uploading one must not happen between the stream upload and its draws.
    std::vector<GLuint> names;
    // Kept in step with batches: names[i] belongs to batches[i].
    for (const Batch& b : batches) names.push_back(resources_.Texture(b.texture));
    resources_.UploadStream(vertices_.data(), vertices_.size());
    // Every view replays the same uploaded vertices, so three batches in two views count as six
    // draw calls.
    for (const InterfaceView& view : views) {
        glViewport(view.x, view.y, view.width, view.height);
        glScissor(view.x, view.y, view.width, view.height);
        for (const GlProgram* p : {&shapeProgram_, &program_}) {
            glUseProgram(p->id());
            glUniformMatrix4fv((*p)[Uniform::ViewProjection], 1, GL_FALSE, glm::value_ptr(view.viewProjection));
        }
        // The loop above leaves program_ bound, which is what this starting value stands for.
        // Tracking it avoids switching programs between neighbours of the same sort.
        bool shapeProgramBound = false;
        for (std::size_t i = 0; i < batches.size(); ++i) {
            if (batches[i].shape) {
                if (!shapeProgramBound) glUseProgram(shapeProgram_.id());
                shapeProgramBound = true;
                SetShapeUniforms(*batches[i].shape);
            } else if (shapeProgramBound) {
                glUseProgram(program_.id());
                shapeProgramBound = false;
            }
            glBindTexture(GL_TEXTURE_2D, names[i]);
            resources_.DrawStreamRange(batches[i].first, batches[i].count, GL_TRIANGLES);
            ++drawCalls_;
        }
    }
}

void InterfaceRenderer::DrawForCamera(const engine::Camera& camera, std::span<const InterfaceView> views) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target gathers coverage: 0.5 drawn over 0.5 gives
    // 0.75, where the colour factors would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A canvas may be seen from behind or mirrored by its scale, which turns its triangles round.
    glDisable(GL_CULL_FACE);
    // Canvases cover each other by draw order, so they must not leave depth that would hide a
    // later one.
    glDepthMask(GL_FALSE);
    for (engine::Canvas* canvas : engine::Canvas::AllInDrawOrder()) {
        const engine::Canvas* root = canvas->rootCanvas();
        if (root->isOverlay()) continue;
        // A world-space canvas shows where the camera's mask has the bit of the canvas's own layer
        // (layer 5 is bit value 32); any other shows only on the camera assigned to its root.
        bool shows = root->renderMode == engine::CanvasRenderMode::WorldSpace
                         ? ((camera.cullingMask >> canvas->sceneObject()->layer()) & 1u) != 0
                         : root->worldCamera() == &camera;
        if (shows) DrawCanvas(*canvas, views);
    }
    // Restored because a masked depth buffer ignores later writes and clears too.
    glDepthMask(GL_TRUE);
}

InterfaceView InterfaceRenderer::OverlayView(int screenWidth, int screenHeight) {
    // One unit is one pixel with (0, 0) at the lower left, the same space TapButton works in; the
    // deep z range keeps graphics moved along z from being clipped.
    return {glm::orthoLH_NO(0.f, static_cast<float>(screenWidth), 0.f, static_cast<float>(screenHeight), -100000.f, 100000.f), 0, 0,
            screenWidth, screenHeight};
}

void InterfaceRenderer::DrawOverlays(std::span<const InterfaceView> views, Overlays which) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // Overlays go on top of whatever is drawn already. The test is still off on return, so later
    // drawing that relies on depth must enable it.
    glDisable(GL_DEPTH_TEST);
    for (engine::Canvas* canvas : engine::Canvas::AllInDrawOrder()) {
        const engine::Canvas* root = canvas->rootCanvas();
        if (!root->isOverlay()) continue;
        // Unless all are wanted, the two comparisons must agree: SpanningBothEyes takes the
        // canvases with the flag set, and the remaining choice takes those without it.
        if (which == Overlays::All || (which == Overlays::SpanningBothEyes) == root->spansBothEyes) DrawCanvas(*canvas, views);
    }
}

}  // namespace host
