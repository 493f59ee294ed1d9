/*
 * Builds fourteen models entirely in code, from sea animals and a diver to the pieces of an
 * island. A builder adds its materials first, then its nodes with parents before children, because
 * later calls take the indexes returned by earlier ones, and its swings last. Shapes are lofted
 * through the helpers at the top, which turn a few points and sizes into sections; only the sea
 * floor fills its mesh by hand. Colour lives mostly in the vertices, so one material can serve
 * parts of different colours. AllModels runs the builders in turn.
 */
#include "tools/art/Models.h"

#include "content/GeneratedTextures.h"
#include "tools/art/Loft.h"

#include <cmath>

namespace art {

namespace {

// The animals and the diver face +z with their backs towards +y, and parts named for the right
// side sit at +x. The same constants serve as loft references, which must cross the spine, and as
// swing axes.
constexpr Vector3 kRight{1, 0, 0}, kUp{0, 1, 0}, kForward{0, 0, 1};

// Fields that are not passed here, such as emission, keep ArtMaterial's defaults; Lighthouse sets
// emission on the result before adding it to the model.
ArtMaterial Paint(std::string name, const Color& color, float roughness, AlphaMode alphaMode = AlphaMode::Opaque,
                  std::shared_ptr<engine::Texture2D> texture = nullptr) {
    ArtMaterial m;
    m.name = std::move(name);
    m.color = color;
    m.roughness = roughness;
    m.alphaMode = alphaMode;
    m.texture = std::move(texture);
    return m;
}

Color Mix(const Color& a, const Color& b, float t) { return engine::Math::Lerp(a, b, t); }

LoftStyle Style(int rings, int segments, const Vector3& reference, std::function<Color(float, float)> color) {
    LoftStyle s;
    s.rings = rings;
    s.segments = segments;
    s.reference = reference;
    s.color = std::move(color);
    return s;
}

std::function<Color(float, float)> Solid(const Color& c) {
    // The colour is captured by copy, so the function stays valid after the caller's colour is
    // gone.
    return [c](float, float) { return c; };
}

// From `first` at the first section to `last` at the last.
std::function<Color(float, float)> Fade(const Color& first, const Color& last) {
    return [=](float along, float) { return Mix(first, last, along); };
}

// A thin blade (fin, fluke lobe) from root to tip: `chord` across it, `thickness` through it.
std::shared_ptr<engine::Mesh> Blade(const std::vector<Vector3>& spine, const std::vector<float>& chord, float thickness,
                                    const Vector3& reference, std::function<Color(float, float)> color, bool chordAlongSide) {
    // `chord` needs an entry for each spine point. It and `thickness` are half extents, so a chord
    // of 0.09 spans 0.18.
    std::vector<Section> sections;
    for (std::size_t i = 0; i < spine.size(); ++i) {
        // Below a chord of 0.125 the blade thins along with it: at 0.05 it has 0.4 of `thickness`,
        // and at 0 both extents vanish, which closes the tip. A last chord above 0 leaves that end
        // open.
        const float c = chord[i], t = thickness * std::min(1.f, c * 8.f);
        // The side axis is at right angles to both the reference and the spine. A flipper along +x
        // with reference +y has its side axis along z, so the chord belongs on `side`. An upright
        // fin with reference +z has it along x, so the chord goes on `top` and `bottom` to run
        // fore and aft.
        sections.push_back(chordAlongSide ? Section{spine[i], c, t, t} : Section{spine[i], t, c, c});
    }
    return Loft(sections, Style(16, 14, reference, std::move(color)));
}

// A tube of constant radius along a curve (lips, gill slits).
std::shared_ptr<engine::Mesh> Tube(const std::vector<Vector3>& spine, float radius, const Color& color,
                                   const Vector3& reference = kUp) {
    std::vector<Section> sections;
    for (std::size_t i = 0; i < spine.size(); ++i) {
        // The end rings shrink to 0.3 of the radius, 0.0024 for a radius of 0.008, so the tube
        // narrows at its ends without closing to a point.
        const float r = (i == 0 || i + 1 == spine.size()) ? radius * 0.3f : radius;
        sections.push_back({spine[i], r, r, r});
    }
    // The ring count grows with the curve, so a longer list of points stays as smooth: five points
    // give 20 rings.
    return Loft(sections, Style(static_cast<int>(spine.size()) * 4, 8, reference, Solid(color)));
}

// Reflects across the plane x = 0. A part keeps its height and its place along the body.
Vector3 Mirror(const Vector3& v) { return {-v.x, v.y, v.z}; }
std::vector<Vector3> Mirror(std::vector<Vector3> spine) {
    for (Vector3& v : spine) v = Mirror(v);
    return spine;
}

// "Eye_L" and "Eye_R" on `parent`, the right one at `right` and the left one mirrored.
void AddEyes(ArtModel& m, int parent, const Vector3& right, const Vector3& radii, const Color& color, int material,
             int segments = 12) {
    // An ellipsoid looks the same when mirrored, so both eyes use the same radii and just the
    // position flips.
    m.AddNode("Eye_L", parent, Mirror(right), Ellipsoid(radii, color, segments), material);
    m.AddNode("Eye_R", parent, right, Ellipsoid(radii, color, segments), material);
}

// "PectoralFin_R" at `right` along `spine`, and "PectoralFin_L" mirrored to the left.
void AddPectoralFins(ArtModel& m, int parent, const Vector3& right, const std::vector<Vector3>& spine,
                     const std::vector<float>& chord, float thickness, const std::function<Color(float, float)>& color,
                     int material) {
    // The left fin is lofted along a mirrored spine because a fin leans out from its root, so
    // moving the right mesh across would point it into the body. With kUp as the reference, up
    // stays on the +y side for both, and the colour function shades them alike.
    m.AddNode("PectoralFin_R", parent, right, Blade(spine, chord, thickness, kUp, color, true), material);
    m.AddNode("PectoralFin_L", parent, Mirror(right), Blade(Mirror(spine), chord, thickness, kUp, color, true), material);
}

// `steps` + 1 round sections along `path` as t runs from 0 to 1, each of `radius(t)`.
std::vector<Section> Sweep(int steps, const std::function<Vector3(float)>& path, const std::function<float(float)>& radius) {
    // `steps` must be above 0. The last t is exactly 1, since `steps` is divided by itself, and
    // the radius function in Coral relies on that.
    std::vector<Section> sections;
    for (int k = 0; k <= steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps), r = radius(t);
        sections.push_back({path(t), r, r, r});
    }
    return sections;
}

// A lumpy, speckled stone lying along z, about 0.7 wide, 0.27 high and 0.6 long times `size`,
// most of it above its centre; `seed` varies the lumps.
std::shared_ptr<engine::Mesh> Boulder(float size, float seed) {
    std::vector<Section> sections;
    for (int k = 0; k <= 8; ++k) {
        // Over half a turn the sine gives size 0 at both ends and full size in the middle, while
        // -0.3 cos(a) carries the centre from back to front. Adding `seed` to the step shifts both
        // waves below, which gives another stone.
        const float a = 3.1415927f * static_cast<float>(k) / 8.f, r = std::sin(a), kf = static_cast<float>(k) + seed;
        // Widens or narrows a ring by up to 18 percent. Just the side extent uses it, so the
        // height follows the plain sine.
        const float lump = 1.f + 0.18f * std::sin(kf * 2.3f);
        sections.push_back({Vector3(0.03f * std::sin(kf * 1.7f), 0, -0.3f * std::cos(a)) * size, 0.35f * r * lump * size,
                            0.22f * r * size, 0.05f * r * size});
    }
    auto speckle = [seed](float along, float up) {
        // The product of two sines lies in -1..1, so n stays in 0..1 and can serve directly as the
        // mix factor.
        const float n = 0.5f + 0.5f * std::sin(along * 37.f + up * 23.f + seed) * std::sin(along * 11.f - up * 17.f);
        return Mix(Color(0.3f, 0.29f, 0.27f), Color(0.52f, 0.5f, 0.45f), n);
    };
    return Loft(sections, Style(20, 16, kUp, speckle));
}

// A round column standing on the y axis through `rings` of (height, radius); a radius of 0
// closes an end. `color` takes the height fraction (0 at the first ring, 1 at the last).
std::shared_ptr<engine::Mesh> Column(const std::vector<std::pair<float, float>>& rings, int segments,
                                     std::function<Color(float)> color) {
    std::vector<Section> sections;
    for (auto [y, r] : rings) sections.push_back({{0, y, 0}, r, r, r});
    // The spine is vertical, so the reference has to be level. `along` advances ring by ring, not
    // by true height: the lighthouse tower has six rings, so its second, at height 0.001, already
    // stands at 0.2, and the one at height 0.3 stands at 0.6. Colour limits have to be chosen with
    // that in mind.
    return Loft(sections, Style(static_cast<int>(rings.size()) * 4, segments, kForward,
                                [color = std::move(color)](float along, float) { return color(along); }));
}

// Texture coordinates projected straight down, `perUnit` repeats per unit, so a texture lies
// flat across a mound.
std::shared_ptr<engine::Mesh> ProjectedFromAbove(std::shared_ptr<engine::Mesh> mesh, float perUnit) {
    // Works in the mesh's own coordinates, before any node offset, and replaces the uv that Loft
    // wrote. At 3 repeats per unit a vertex at x = 0.4 gets u = 1.2.
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i)
        mesh->uv[i] = {mesh->vertices[i].x * perUnit, mesh->vertices[i].z * perUnit};
    mesh->MarkChanged();
    return mesh;
}

}  // namespace

// The body is lofted from tail to snout, so `along` is 0 at the tail. Eyes, fins, mouth and tail
// hang below Body and move with it, while the root has neither mesh nor swing, so the animation
// leaves the whale's own placement alone.
ArtModel HumpbackWhale() {
    ArtModel m;
    m.name = "HumpbackWhale";
    const Color back(0.14f, 0.19f, 0.27f), belly(0.86f, 0.89f, 0.92f), fin(0.9f, 0.92f, 0.94f), dark(0.05f, 0.06f, 0.08f);
    // White leaves the vertex colours as they are, since glTF multiplies them with the material's
    // colour.
    const int skin = m.AddMaterial(Paint("WhaleSkin", Color::White(), 0.55f));
    const int eyeMaterial = m.AddMaterial(Paint("WhaleEye", Color::White(), 0.1f));

    // Long, deep body, head flattened on top; throat grooves run under the front half.
    const auto shade = Countershade(back, belly, -0.25f, 0.4f);
    auto bodyColor = [shade](float along, float up) {
        Color c = shade(along, up);
        // Ten sections make nine spans, so 0.5 falls midway between the sections at z = -0.1 and z
        // = 0.2. The wave depends on `up` alone, which makes its bands run lengthwise, and it
        // tints the belly by 0.35 at most.
        if (along > 0.5f && up < -0.35f) {
            const float groove = 0.5f + 0.5f * std::sin(up * 60.f);
            c = Mix(c, Color(0.55f, 0.58f, 0.62f), 0.35f * groove);
        }
        return c;
    };
    // Listed from back to front. The zero sizes at z = -0.95 and z = 1 close the tail and the
    // snout. From the middle forward `bottom` is larger than `top`, so the belly hangs deeper than
    // the back rises.
    const std::vector<Section> body{
        {{0, 0.02f, -0.95f}, 0, 0, 0},          {{0, 0.02f, -0.86f}, 0.035f, 0.04f, 0.03f},
        {{0, 0.02f, -0.65f}, 0.075f, 0.075f, 0.065f}, {{0, 0.02f, -0.4f}, 0.16f, 0.13f, 0.13f},
        {{0, 0.f, -0.1f}, 0.25f, 0.18f, 0.2f},  {{0, 0.f, 0.2f}, 0.28f, 0.2f, 0.25f},
        {{0, -0.01f, 0.5f}, 0.26f, 0.17f, 0.25f}, {{0, -0.02f, 0.75f}, 0.19f, 0.1f, 0.17f},
        {{0, -0.03f, 0.92f}, 0.1f, 0.05f, 0.08f}, {{0, -0.03f, 1.f}, 0, 0, 0}};
    const int root = m.AddNode("HumpbackWhale", -1, {0, 0, 0});
    const int bodyNode = m.AddNode("Body", root, {0, 0, 0}, Loft(body, Style(48, 28, kUp, bodyColor)), skin);

    AddEyes(m, bodyNode, {0.2f, -0.02f, 0.6f}, {0.022f, 0.018f, 0.022f}, dark, eyeMaterial);
    m.AddNode("Blowhole", bodyNode, {0, 0.135f, 0.55f}, Ellipsoid({0.035f, 0.012f, 0.05f}, dark), eyeMaterial);
    // The curve is given in the body's own space, so the node has no offset. It runs from one
    // corner of the mouth round the snout to the other.
    m.AddNode("Mouth", bodyNode, {0, 0, 0},
              Tube({{-0.2f, -0.06f, 0.55f}, {-0.16f, -0.05f, 0.78f}, {0, -0.045f, 0.985f}, {0.16f, -0.05f, 0.78f},
                    {0.2f, -0.06f, 0.55f}},
                   0.008f, dark),
              skin);

    // Very long white flippers, swept back and down.
    const std::vector<Vector3> flipper{{0, 0, 0}, {0.2f, -0.06f, -0.06f}, {0.42f, -0.14f, -0.16f}, {0.6f, -0.2f, -0.28f}};
    // One half width for each flipper point, with 0 at the end to close the tip. At the root Blade
    // computes 0.09 * 8 = 0.72, so the half thickness there is about 0.013 rather than the full
    // 0.018.
    const std::vector<float> flipperChord{0.09f, 0.08f, 0.055f, 0.0f};
    // White up to `up` = -0.1 and the half-and-half tone from 0.7, so the darkening stays on the
    // upper face.
    auto finColor = Countershade(Mix(back, fin, 0.5f), fin, 0.3f, 0.4f);
    AddPectoralFins(m, bodyNode, {0.2f, -0.12f, 0.35f}, flipper, flipperChord, 0.018f, finColor, skin);

    // A small, hooked dorsal fin far back.
    m.AddNode("DorsalFin", bodyNode, {0, 0.12f, -0.42f},
              Blade({{0, -0.02f, 0.06f}, {0, 0.03f, -0.02f}, {0, 0.07f, -0.09f}}, {0.07f, 0.04f, 0.0f}, 0.015f, kForward,
                    Solid(back), false),
              skin);

    // The fluke hangs from a pivot at the tail stock so the swim can beat it.
    const int tail = m.AddNode("Tail", bodyNode, {0, 0.02f, -0.82f});
    // One blade runs from tip to tip, in coordinates relative to the Tail pivot. The middle point
    // lies furthest forward, which sweeps both lobes back, and the chord of 0 at each end closes
    // the tips.
    const std::vector<Vector3> fluke{{-0.36f, 0, -0.2f}, {-0.2f, 0, -0.12f}, {0, 0, -0.06f}, {0.2f, 0, -0.12f}, {0.36f, 0, -0.2f}};
    m.AddNode("TailFluke", tail, {0, 0, 0}, Blade(fluke, {0.0f, 0.09f, 0.07f, 0.09f, 0.0f}, 0.014f, kUp,
                                                  Countershade(back, Mix(back, belly, 0.7f), 0.f, 0.3f), true),
              skin);

    // The swings in this clip share one period, so they return to their start together and the
    // clip can repeat.
    constexpr float kPeriod = 3.f;
    // Turning about the x axis beats the fluke up and down, and the tail's turn adds to the
    // smaller one of the body it hangs from. The flippers are looked up by name because
    // AddPectoralFins returns no index, so a rename there must be repeated here. Their opposite
    // signs make both tips rise and fall together.
    m.AddAnimation("Swim", {Swing(m, tail, kRight, 16.f, kPeriod),
                            Swing(m, bodyNode, kRight, 3.f, kPeriod, 0.5f),
                            Swing(m, m.FindNode("PectoralFin_R"), kForward, 8.f, kPeriod, 0.25f),
                            Swing(m, m.FindNode("PectoralFin_L"), kForward, -8.f, kPeriod, 0.25f)});
    return m;
}

// Follows the whale's layout, with a lofted Body under an empty root and the other parts attached
// to Body, but swims from side to side.
ArtModel Shark() {
    ArtModel m;
    m.name = "Shark";
    const Color back(0.36f, 0.44f, 0.52f), belly(0.93f, 0.94f, 0.95f), dark(0.04f, 0.05f, 0.06f);
    const int skin = m.AddMaterial(Paint("SharkSkin", Color::White(), 0.45f));
    const int eyeMaterial = m.AddMaterial(Paint("SharkEye", Color::White(), 0.05f));
    // The blend runs from -0.35 to 0.05, half as wide as the whale's, which gives a sharper line
    // along the flank. The pectoral fins use the same function.
    const auto shade = Countershade(back, belly, -0.15f, 0.2f);

    const std::vector<Section> body{
        {{0, 0.03f, -0.86f}, 0, 0, 0},         {{0, 0.03f, -0.76f}, 0.035f, 0.04f, 0.03f},
        {{0, 0.02f, -0.5f}, 0.075f, 0.08f, 0.065f}, {{0, 0.01f, -0.2f}, 0.14f, 0.14f, 0.11f},
        {{0, 0.f, 0.1f}, 0.19f, 0.18f, 0.15f}, {{0, 0.f, 0.4f}, 0.2f, 0.18f, 0.16f},
        {{0, -0.01f, 0.7f}, 0.15f, 0.13f, 0.11f}, {{0, -0.01f, 0.9f}, 0.07f, 0.06f, 0.05f},
        {{0, -0.01f, 1.f}, 0, 0, 0}};
    const int root = m.AddNode("Shark", -1, {0, 0, 0});
    const int bodyNode = m.AddNode("Body", root, {0, 0, 0}, Loft(body, Style(44, 26, kUp, shade)), skin);

    AddEyes(m, bodyNode, {0.105f, 0.04f, 0.74f}, {0.016f, 0.016f, 0.018f}, dark, eyeMaterial);
    m.AddNode("Mouth", bodyNode, {0, 0, 0},
              Tube({{-0.11f, -0.07f, 0.66f}, {-0.07f, -0.09f, 0.76f}, {0, -0.095f, 0.8f}, {0.07f, -0.09f, 0.76f},
                    {0.11f, -0.07f, 0.66f}},
                   0.01f, dark),
              skin);
    // Five slits on each side behind the head.
    auto gills = [&](float x) {
        // Merging the slits makes each side a single node. They step back from z = 0.5 to z = 0.36
        // and look the same from left and right, so both sides use one shape. The returned pair
        // keeps x beside the mesh, to name and place the node.
        MeshParts slits;
        for (int i = 0; i < 5; ++i)
            slits.push_back({Tube({{0, -0.07f, 0}, {0, 0, 0.01f}, {0, 0.07f, 0}}, 0.006f, Mix(back, dark, 0.7f), kForward),
                             {0, 0, 0.5f - 0.035f * static_cast<float>(i)}});
        return std::make_pair(Merge(slits), x);
    };
    for (auto [mesh, x] : {gills(-0.19f), gills(0.19f)}) m.AddNode(x < 0 ? "Gills_L" : "Gills_R", bodyNode, {x, 0, 0}, mesh, skin);

    const std::vector<Vector3> pectoral{{0, 0, 0}, {0.16f, -0.07f, -0.07f}, {0.34f, -0.15f, -0.2f}};
    const std::vector<float> pectoralChord{0.09f, 0.06f, 0.0f};
    AddPectoralFins(m, bodyNode, {0.14f, -0.1f, 0.42f}, pectoral, pectoralChord, 0.014f, shade, skin);
    // The tall triangular dorsal fin.
    m.AddNode("DorsalFin", bodyNode, {0, 0.16f, 0.12f},
              Blade({{0, -0.02f, 0}, {0, 0.12f, -0.07f}, {0, 0.26f, -0.17f}}, {0.13f, 0.07f, 0.0f}, 0.014f, kForward,
                    Solid(back), false),
              skin);
    // The pivot lies 0.12 ahead of the body's end at z = -0.86, and the fin's points are relative
    // to it. The upper lobe reaches 0.33 above the pivot, the lower one 0.17 below.
    const int tail = m.AddNode("Tail", bodyNode, {0, 0.03f, -0.74f});
    m.AddNode("TailFin", tail, {0, 0, 0},
              Blade({{0, -0.17f, -0.12f}, {0, -0.06f, -0.05f}, {0, 0.05f, -0.04f}, {0, 0.2f, -0.14f}, {0, 0.33f, -0.26f}},
                    {0.0f, 0.06f, 0.08f, 0.05f, 0.0f}, 0.012f, kForward, Solid(back), false),
              skin);

    constexpr float kPeriod = 1.6f;
    // Both turns are about the upright axis, so the tail sweeps sideways where the whale's beats
    // up and down.
    m.AddAnimation("Swim", {Swing(m, tail, kUp, 22.f, kPeriod),
                            Swing(m, bodyNode, kUp, 4.f, kPeriod, 0.5f)});
    return m;
}

// One material covers everything, eyes included, and the meshes are coarser than those of the
// larger animals: the body has 16 rings of 12 segments against the shark's 44 of 26.
ArtModel Fish() {
    ArtModel m;
    m.name = "Fish";
    const int scales = m.AddMaterial(Paint("FishScales", Color::White(), 0.3f));
    const Color gold(1.f, 0.78f, 0.15f), blue(0.1f, 0.35f, 0.85f), white(0.98f, 0.97f, 0.9f);
    auto stripes = [=](float along, float up) {
        // The pattern repeats three times along the body. With 16 rings `along` moves in steps of
        // 1/15, and rings 3, 8 and 13 give a band of 0.6, inside the white range, so there are
        // three white bars, each one ring wide. Another ring count can widen a bar or lose it.
        const float band = std::fmod(along * 3.f, 1.f);
        Color c = band > 0.45f && band < 0.62f ? white : gold;
        // Blue is mixed over white and gold alike, so the bars still show faintly along the back.
        return up > 0.6f ? Mix(c, blue, 0.6f) : c;
    };
    const std::vector<Section> body{{{0, 0, -0.1f}, 0, 0, 0},        {{0, 0, -0.07f}, 0.012f, 0.02f, 0.02f},
                                    {{0, 0, 0.f}, 0.03f, 0.06f, 0.05f}, {{0, 0, 0.06f}, 0.026f, 0.045f, 0.04f},
                                    {{0, 0, 0.1f}, 0, 0, 0}};
    const int root = m.AddNode("Fish", -1, {0, 0, 0});
    const int bodyNode = m.AddNode("Body", root, {0, 0, 0}, Loft(body, Style(16, 12, kUp, stripes)), scales);
    AddEyes(m, bodyNode, {0.02f, 0.012f, 0.065f}, {0.006f, 0.006f, 0.006f}, Color(0.02f, 0.02f, 0.02f), scales, 8);
    // The pivot is 0.015 inside the body's end. The fin's middle point lies nearest to it and the
    // two outer ones further back, which gives the forked outline.
    const int tail = m.AddNode("Tail", bodyNode, {0, 0, -0.085f});
    m.AddNode("TailFin", tail, {0, 0, 0},
              Blade({{0, -0.035f, -0.035f}, {0, 0, -0.008f}, {0, 0.035f, -0.035f}}, {0.012f, 0.01f, 0.012f}, 0.004f, kForward,
                    Solid(blue), false),
              scales);
    m.AddAnimation("Swim", {Swing(m, tail, kUp, 30.f, 0.5f)});
    return m;
}

// Limbs hang on Torso, the fins on the legs and the torch on the right arm, so turning a limb
// carries what is attached to it. Positions are relative to the parent.
ArtModel Diver() {
    ArtModel m;
    m.name = "Diver";
    const Color suit(0.08f, 0.1f, 0.16f), stripe(0.05f, 0.62f, 0.7f), skinTone(0.86f, 0.66f, 0.52f);
    const Color yellow(1.f, 0.8f, 0.12f), fin(1.f, 0.45f, 0.1f), glass(0.55f, 0.85f, 0.95f), dark(0.04f, 0.04f, 0.05f);
    const int wetsuit = m.AddMaterial(Paint("Wetsuit", Color::White(), 0.7f));
    const int gear = m.AddMaterial(Paint("DiveGear", Color::White(), 0.3f));

    // Swimming prone along +z (head forward, back up); a teal stripe runs down each flank.
    auto suitColor = [=](float, float up) { return std::abs(up) < 0.12f ? stripe : suit; };
    // The hip end at z = -0.4 has real size and stays open; the legs start at z = -0.31 and
    // overlap it. The other end closes inside the head.
    const std::vector<Section> torso{{{0, 0, -0.4f}, 0.1f, 0.07f, 0.07f},   {{0, 0, -0.3f}, 0.17f, 0.09f, 0.09f},
                                     {{0, 0.01f, -0.05f}, 0.16f, 0.1f, 0.09f}, {{0, 0.01f, 0.18f}, 0.19f, 0.11f, 0.1f},
                                     {{0, 0, 0.32f}, 0.13f, 0.07f, 0.06f},   {{0, 0, 0.38f}, 0.05f, 0.04f, 0.04f},
                                     {{0, 0, 0.4f}, 0, 0, 0}};
    const int root = m.AddNode("Diver", -1, {0, 0, 0});
    // Twenty segments put one column of vertices on each flank, where `up` is 0; the next columns
    // are at 0.31, so the stripe is one column wide. An odd count would lose the left one: 21
    // segments come no nearer than 0.149, which is over the limit of 0.12.
    const int torsoNode = m.AddNode("Torso", root, {0, 0, 0}, Loft(torso, Style(28, 20, kUp, suitColor)), wetsuit);

    // A hooded head looking ahead and down through the mask, the regulator at the mouth.
    m.AddNode("Head", torsoNode, {0, 0.03f, 0.47f},
              Merge({{Ellipsoid({0.095f, 0.1f, 0.11f}, suit, 14), {0, 0, 0}},
                     {Ellipsoid({0.075f, 0.04f, 0.03f}, glass, 12), {0, -0.02f, 0.095f}},
                     {Ellipsoid({0.025f, 0.025f, 0.03f}, yellow, 8), {0, -0.075f, 0.07f}}}),
              gear);

    // The tank rides on the back, yellow with a dark valve at the neck end.
    const std::vector<Section> tank{{{0, 0, -0.3f}, 0, 0, 0},          {{0, 0, -0.29f}, 0.06f, 0.06f, 0.06f},
                                    {{0, 0, -0.26f}, 0.075f, 0.075f, 0.075f}, {{0, 0, 0.2f}, 0.075f, 0.075f, 0.075f},
                                    {{0, 0, 0.25f}, 0.05f, 0.05f, 0.05f}, {{0, 0, 0.3f}, 0.02f, 0.02f, 0.02f},
                                    {{0, 0, 0.31f}, 0, 0, 0}};
    // Seven sections make six spans, so 0.88 stands for 5.28, just past the section at z = 0.3.
    // The dark colour therefore stays at the very tip.
    m.AddNode("Tank", torsoNode, {0, 0.16f, -0.04f},
              Loft(tank, Style(20, 16, kUp, [=](float along, float) { return along > 0.88f ? dark : yellow; })), gear);

    // Arms reach forward from the shoulders; the hands are the closed ends.
    auto arm = [&](float side) {
        // `side` is -1 or 1 and mirrors each x, so both arms come from one list. The hand is no
        // separate part: of five spans, 0.85 falls at 4.25, just past the section at z = 0.46, and
        // the skin colour starts there.
        const std::vector<Section> sections{{{0, 0, -0.03f}, 0.058f, 0.058f, 0.058f},
                                            {{side * 0.04f, -0.04f, 0.12f}, 0.052f, 0.052f, 0.052f},
                                            {{side * 0.06f, -0.08f, 0.26f}, 0.045f, 0.045f, 0.045f},
                                            {{side * 0.06f, -0.1f, 0.4f}, 0.036f, 0.036f, 0.036f},
                                            {{side * 0.06f, -0.105f, 0.46f}, 0.028f, 0.02f, 0.02f},
                                            {{side * 0.06f, -0.105f, 0.49f}, 0, 0, 0}};
        return Loft(sections, Style(20, 12, kUp, [=](float along, float) { return along > 0.85f ? skinTone : suit; }));
    };
    m.AddNode("LeftArm", torsoNode, {-0.19f, 0, 0.24f}, arm(-1.f), wetsuit);
    const int rightArm = m.AddNode("RightArm", torsoNode, {0.19f, 0, 0.24f}, arm(1.f), wetsuit);

    // The torch in the right hand: its beam leaves the lens along the node's forward axis.
    const std::vector<Section> torch{{{0, 0, -0.06f}, 0, 0, 0},          {{0, 0, -0.055f}, 0.022f, 0.022f, 0.022f},
                                     {{0, 0, 0.06f}, 0.025f, 0.025f, 0.025f}, {{0, 0, 0.09f}, 0.035f, 0.035f, 0.035f},
                                     {{0, 0, 0.1f}, 0.03f, 0.03f, 0.03f},  {{0, 0, 0.101f}, 0, 0, 0}};
    // The x and y repeat those of the arm's last sections, which puts the torch in the hand. The
    // light colour begins past 0.93, on the closing face between z = 0.1 and z = 0.101, and takes
    // the last two of the 16 rings.
    m.AddNode("Torch", rightArm, {0.06f, -0.105f, 0.45f},
              Loft(torch, Style(16, 12, kUp, [=](float along, float) { return along > 0.93f ? Color(1.f, 0.98f, 0.85f) : dark; })),
              gear);

    // Legs trail behind, each with a long fin at the ankle; they kick in turn.
    auto leg = [&](float side) {
        // Runs back from a little ahead of the hip pivot to the ankle at z = -0.76, narrowing on
        // the way.
        const std::vector<Section> sections{{{0, 0, 0.05f}, 0.085f, 0.085f, 0.085f},
                                            {{side * 0.02f, 0.01f, -0.36f}, 0.062f, 0.058f, 0.058f},
                                            {{side * 0.02f, 0.03f, -0.7f}, 0.044f, 0.042f, 0.042f},
                                            {{side * 0.02f, 0.035f, -0.76f}, 0.036f, 0.032f, 0.032f}};
        return Loft(sections, Style(20, 14, kUp, Solid(suit)));
    };
    const std::vector<Vector3> blade{{0, 0, 0.04f}, {0, 0.005f, -0.12f}, {0, 0.01f, -0.28f}, {0, 0.005f, -0.4f}};
    const std::vector<float> bladeChord{0.045f, 0.08f, 0.1f, 0.09f};
    // Dark at the foot and the full fin colour after the first third. Without the limit the mix
    // factor would climb to 3.
    auto finColor = [=](float along, float) { return Mix(dark, fin, std::min(1.f, along * 3.f)); };
    const int leftLeg = m.AddNode("LeftLeg", torsoNode, {-0.09f, 0, -0.36f}, leg(-1.f), wetsuit);
    const int rightLeg = m.AddNode("RightLeg", torsoNode, {0.09f, 0, -0.36f}, leg(1.f), wetsuit);
    // The offset repeats the leg's last section, x = -0.02 on the left and 0.02 on the right, so
    // the fin turns about the ankle. If the leg's end moves, this has to follow.
    const int leftFin = m.AddNode("LeftFin", leftLeg, {-0.02f, 0.035f, -0.76f}, Blade(blade, bladeChord, 0.012f, kUp, finColor, true), gear);
    const int rightFin = m.AddNode("RightFin", rightLeg, {0.02f, 0.035f, -0.76f}, Blade(blade, bladeChord, 0.012f, kUp, finColor, true), gear);

    // A slow flutter kick; the fins lag the legs and the body rocks a little.
    constexpr float kPeriod = 2.f;
    // The legs swing half a cycle apart. Each fin is 0.15 of a cycle off its own leg, 0.35 against
    // 0.5 on the right and 0.85 against a whole cycle on the left, and its turn adds to that of
    // the leg it hangs on.
    m.AddAnimation("Swim", {Swing(m, leftLeg, kRight, 12.f, kPeriod),
                            Swing(m, rightLeg, kRight, 12.f, kPeriod, 0.5f),
                            Swing(m, leftFin, kRight, 10.f, kPeriod, 0.85f),
                            Swing(m, rightFin, kRight, 10.f, kPeriod, 0.35f),
                            Swing(m, torsoNode, kForward, 2.f, kPeriod)});
    return m;
}

ArtModel Kelp() {
    ArtModel m;
    m.name = "Kelp";
    const int frond = m.AddMaterial(Paint("Kelp", Color::White(), 0.7f));
    const Color deep(0.18f, 0.3f, 0.08f), lit(0.55f, 0.62f, 0.18f);
    const int root = m.AddNode("Kelp", -1, {0, 0, 0});
    const int stipe = m.AddNode("Stipe", root, {0, 0, 0},
                                Tube({{0, 0, 0}, {0.03f, 0.5f, 0}, {-0.03f, 1.f, 0.02f}, {0.02f, 1.5f, 0}}, 0.012f, deep), frond);
    for (int i = 0; i < 5; ++i) {
        // The blades sit at heights 0.3, 0.55, 0.8, 1.05 and 1.3 on a stalk 1.5 high; even numbers
        // grow towards +x and odd ones towards -x.
        const float y = 0.3f + 0.25f * static_cast<float>(i), side = i % 2 ? -1.f : 1.f;
        m.AddNode("Blade_" + std::to_string(i), stipe, {0, y, 0},
                  Blade({{0, 0, 0}, {side * 0.12f, 0.08f, 0}, {side * 0.26f, 0.12f, 0.02f}}, {0.04f, 0.05f, 0.0f}, 0.004f, kUp,
                        Fade(deep, lit), true),
                  frond);
    }
    // The stalk's origin is at its foot, so the plant leans from the ground, and the blades follow
    // as its children.
    m.AddAnimation("Sway", {Swing(m, stipe, kForward, 6.f, 5.f)});
    return m;
}

// The simplest model: one boulder of size 1 and seed 0 on the root node itself, without animation.
ArtModel Rock() {
    ArtModel m;
    m.name = "Rock";
    const int stone = m.AddMaterial(Paint("Rock", Color::White(), 0.9f));
    m.AddNode("Rock", -1, {0, 0, 0}, Boulder(1.f, 0.f), stone);
    return m;
}

ArtModel Coral() {
    ArtModel m;
    m.name = "Coral";
    const int polyp = m.AddMaterial(Paint("Coral", Color::White(), 0.8f));
    const Color base(0.85f, 0.32f, 0.35f), tip(1.f, 0.72f, 0.6f);
    const int root = m.AddNode("Coral", -1, {0, 0, 0});
    for (int i = 0; i < 6; ++i) {
        // Steps of 1.047 are about a sixth of a turn, so six branches go round once. The lean
        // repeats 0.12, 0.17, 0.22, which gives opposite branches the same one. The path doubles
        // it, so the tips end 0.24, 0.34 or 0.44 out at a height of 0.35.
        const float a = 1.047f * static_cast<float>(i), lean = 0.12f + 0.05f * static_cast<float>(i % 3);
        const Vector3 d(std::cos(a) * lean, 0, std::sin(a) * lean);
        // The radius falls evenly from 0.035 to 0.014, and the last section is cut to 0.3 of that,
        // 0.0042, which brings the tip almost to a point.
        const auto branch = Sweep(
            4, [&](float t) { return d * t * 2.f + Vector3(0, 0.35f * t, 0); },
            [](float t) { return 0.035f * (1.f - 0.6f * t) * (t == 1.f ? 0.3f : 1.f); });
        m.AddNode("Branch_" + std::to_string(i), root, {0, 0, 0},
                  Loft(branch, Style(12, 10, kForward, Fade(base, tip))), polyp);
    }
    return m;
}

ArtModel PlasticBag() {
    ArtModel m;
    m.name = "PlasticBag";
    // The alpha of 0.55 takes effect through Blend; glTF ignores alpha on an opaque material.
    const int film = m.AddMaterial(Paint("Plastic", Color(1, 1, 1, 0.55f), 0.2f, AlphaMode::Blend));
    // With the forward reference the side axis lies along x and up along z, so the bag is up to
    // 0.13 to each side but just 0.03 deep to front and back. Small shifts of the centre in x make
    // its outline uneven.
    std::vector<Section> sack{{{0, 0, 0}, 0, 0, 0},
                              {{0, 0.06f, 0}, 0.1f, 0.02f, 0.02f},
                              {{0.01f, 0.2f, 0}, 0.13f, 0.03f, 0.03f},
                              {{-0.01f, 0.32f, 0}, 0.1f, 0.015f, 0.015f},
                              {{0, 0.36f, 0}, 0, 0, 0}};
    const int root = m.AddNode("PlasticBag", -1, {0, 0, 0});
    const int bag = m.AddNode("Bag", root, {0, 0, 0}, Loft(sack, Style(16, 16, kForward, Solid(Color(0.92f, 0.95f, 1.f)))), film);
    m.AddAnimation("Drift", {Swing(m, bag, kForward, 10.f, 4.f)});
    return m;
}

ArtModel SeaFloorTile() {
    ArtModel m;
    m.name = "SeaFloorTile";
    const int material = m.AddMaterial(Paint("Sand", Color::White(), 0.95f, AlphaMode::Opaque, content::RippleTexture()));
    // A 4 x 4 unit tile whose edges sit at height 0 so tiles join; the middle swells gently.
    auto mesh = std::make_shared<engine::Mesh>("SeaFloorTile");
    constexpr int kCells = 16;
    constexpr float kSize = 4.f, kTau = 6.2831853f;
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x) {
            const float u = static_cast<float>(x) / kCells, v = static_cast<float>(z) / kCells;
            // Both terms multiply a sine of u by a sine of v, and these are zero at 0 and 1 up to
            // rounding, which keeps the border level. At the centre the first term vanishes and
            // the second gives 0.04; at u = v = 0.25 they add up to 0.08.
            const float h = 0.06f * std::sin(kTau * u) * std::sin(kTau * v) + 0.04f * std::sin(3.1415927f * u) * std::sin(3.1415927f * v);
            mesh->vertices.push_back({(u - 0.5f) * kSize, h, (v - 0.5f) * kSize});
            // Straight up instead of following the slope, so neighbouring tiles are lit alike
            // along their join.
            mesh->normals.push_back(kUp);
            // Two whole repeats across the tile let a repeating texture carry on over the join.
            mesh->uv.push_back({u * 2.f, v * 2.f});
            // On the border h is 0 and the mix 0.5, so adjoining tiles also agree in colour.
            mesh->colors.push_back(Mix(Color(0.75f, 0.7f, 0.58f), Color::White(), 0.5f + 10.f * h));
        }
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
            // A row holds 17 vertices. The first cell gives the triangles 0, 17, 18 and 0, 18, 1.
            const auto i = static_cast<std::uint32_t>(z * (kCells + 1) + x), row = static_cast<std::uint32_t>(kCells + 1);
            mesh->indices.insert(mesh->indices.end(), {i, i + row, i + row + 1, i, i + row + 1, i + 1});
        }
    mesh->FaceTrianglesAlongNormals();
    m.AddNode("SeaFloorTile", -1, {0, 0, 0}, mesh, material);
    return m;
}

ArtModel GalleryFrame() {
    ArtModel m;
    m.name = "GalleryFrame";
    const int wood = m.AddMaterial(Paint("Driftwood", Color::White(), 0.8f));
    const Color grain(0.55f, 0.42f, 0.3f);
    // A rounded frame: four bars meeting at the corners, one unit wide and 0.7 high.
    const std::vector<Vector3> corners{{-0.5f, -0.35f, 0}, {0.5f, -0.35f, 0}, {0.5f, 0.35f, 0}, {-0.5f, 0.35f, 0}};
    const int root = m.AddNode("GalleryFrame", -1, {0, 0, 0});
    for (int i = 0; i < 4; ++i) {
        // The index wraps, so the fourth bar runs from corner 3 back to corner 0.
        const Vector3 a = corners[i], b = corners[(i + 1) % 4];
        // For the bottom bar b - a is +x and the cross product -y; for the right bar it is +x. It
        // serves to choose the loft reference: kUp for level bars and kRight for upright ones,
        // each at right angles to its bar.
        const Vector3 outward = engine::Math::Normalized(glm::cross(b - a, kForward));
        // A bar is lengthened by 4 percent at both ends, 0.04 on the long sides and 0.028 on the
        // short ones, so neighbours overlap and fill the corners.
        std::vector<Section> bar{{a - (b - a) * 0.04f, 0.035f, 0.035f, 0.035f}, {(a + b) * 0.5f, 0.04f, 0.04f, 0.04f},
                                 {b + (b - a) * 0.04f, 0.035f, 0.035f, 0.035f}};
        m.AddNode("Bar_" + std::to_string(i), root, {0, 0, 0},
                  Loft(bar, Style(6, 10, std::abs(outward.y) > 0.5f ? kUp : kRight, Solid(grain))), wood);
    }
    return m;
}

// The menu world's island pieces, sized to stand together at one scale: a lagoon 1.2 units
// across with its top at 0.15, the island's sand rising to 0.27 on it.
constexpr float kLagoonTop = 0.15f;

// Sand and rocks take their heights from kLagoonTop and follow when it changes. The grass tufts
// have plain numbers for theirs and must be adjusted by hand.
ArtModel Island() {
    ArtModel m;
    m.name = "Island";
    const int water = m.AddMaterial(Paint("Lagoon", Color::White(), 0.15f));
    const int sand = m.AddMaterial(Paint("Sand", Color::White(), 0.95f, AlphaMode::Opaque, content::RippleTexture()));
    const int stone = m.AddMaterial(Paint("Rock", Color::White(), 0.9f));
    const int grass = m.AddMaterial(Paint("DuneGrass", Color::White(), 0.8f));
    const Color deep(0.04f, 0.4f, 0.55f), shallow(0.2f, 0.78f, 0.82f);
    // The sand's colour function multiplies h by 2.5, so it is fully dry from h = 0.4. With six
    // spans that is 2.4, between the rings 0.02 and 0.06 above the lagoon.
    const Color wet(0.72f, 0.62f, 0.45f), dry(0.98f, 0.9f, 0.7f);
    const int root = m.AddNode("Island", -1, {0, 0, 0});
    // Squaring h holds the sides close to the deep colour: the fourth ring, still at full width,
    // has h = 0.5 and a mix of 0.25, while the centre of the surface reaches 1.
    m.AddNode("Lagoon", root, {0, 0, 0},
              Column({{0, 0}, {0.002f, 0.58f}, {0.02f, 0.6f}, {kLagoonTop - 0.01f, 0.6f}, {kLagoonTop - 0.001f, 0.57f},
                      {kLagoonTop, 0.3f}, {kLagoonTop + 0.0005f, 0}},
                     40, [=](float h) { return Mix(deep, shallow, h * h); }),
              water);
    // The sand rises out of the water off centre, leaving room for the jetty on the open side.
    m.AddNode("Sand", root, {0.04f, 0, 0.03f},
              ProjectedFromAbove(Column({{kLagoonTop - 0.02f, 0}, {kLagoonTop - 0.019f, 0.44f}, {kLagoonTop + 0.02f, 0.4f},
                                         {kLagoonTop + 0.06f, 0.3f}, {kLagoonTop + 0.1f, 0.17f}, {kLagoonTop + 0.12f, 0.07f},
                                         {kLagoonTop + 0.121f, 0}},
                                        36, [=](float h) { return Mix(wet, dry, std::min(1.f, h * 2.5f)); }),
                                 3.f),
              sand);
    // Rocks at the water's edge.
    MeshParts rocks;
    // Each centre lies 0.01 under the water's surface. Boulder puts 0.22 of its size above the
    // centre and 0.05 below, so most of a stone stands clear.
    const Vector3 rockSpots[] = {{-0.36f, kLagoonTop - 0.01f, -0.12f}, {-0.3f, kLagoonTop - 0.01f, -0.22f},
                                 {0.38f, kLagoonTop - 0.01f, 0.3f}, {0.1f, kLagoonTop - 0.01f, -0.4f}};
    // Sizes alternate between 0.16 and 0.2, and the index doubles as the seed, which gives each
    // stone its own lumps.
    for (std::size_t i = 0; i < std::size(rockSpots); ++i)
        rocks.push_back({Boulder(0.16f + 0.04f * static_cast<float>(i % 2), static_cast<float>(i)), rockSpots[i]});
    m.AddNode("Rocks", root, {0, 0, 0}, Merge(rocks), stone);
    // Tufts of dune grass on the upper sand.
    MeshParts tufts;
    const Color stem(0.45f, 0.55f, 0.2f), tip(0.85f, 0.82f, 0.45f);
    // These are in the sand's coordinates. The loop adds the Sand node's offset, 0.04 in x and
    // 0.03 in z, because the merged tufts hang on the root; the two offsets must stay equal.
    const Vector3 tuftSpots[] = {{0.18f, 0.21f, 0.2f}, {-0.12f, 0.22f, 0.1f}, {0.05f, 0.235f, -0.16f}, {0.26f, 0.19f, -0.05f}};
    for (const Vector3& at : tuftSpots)
        for (int b = 0; b < 5; ++b) {
            // Five steps of 1.2566 make a full turn. The term with at.x starts each tuft at a
            // different angle, so they do not look like copies.
            const float a = 1.2566f * static_cast<float>(b) + at.x * 7.f, lean = 0.03f + 0.01f * static_cast<float>(b % 2);
            const Vector3 out(std::cos(a) * lean, 0, std::sin(a) * lean);
            tufts.push_back({Blade({{0, 0, 0}, out * 0.5f + Vector3(0, 0.05f, 0), out + Vector3(0, 0.09f, 0)}, {0.008f, 0.006f, 0.f},
                                   0.002f, kForward, Fade(stem, tip), true),
                             at + Vector3(0.04f, 0, 0.03f)});
        }
    m.AddNode("DuneGrass", root, {0, 0, 0}, Merge(tufts), grass);
    return m;
}

ArtModel Lighthouse() {
    ArtModel m;
    m.name = "Lighthouse";
    const int paint = m.AddMaterial(Paint("LighthousePaint", Color::White(), 0.5f));
    // Held as locals first because Paint takes no emission; it has to be set before the materials
    // are moved into the model.
    ArtMaterial lamp = Paint("LanternGlass", Color::White(), 0.1f), light = Paint("Beam", Color(1.f, 0.9f, 0.5f, 0.3f), 0.9f, AlphaMode::Blend);
    lamp.emission = Color(0.6f, 0.5f, 0.2f);
    light.emission = Color(0.8f, 0.7f, 0.3f);
    const int glass = m.AddMaterial(std::move(lamp));
    const int beam = m.AddMaterial(std::move(light));
    const Color red(0.85f, 0.2f, 0.15f), white(0.96f, 0.95f, 0.9f), iron(0.15f, 0.16f, 0.18f);
    const int root = m.AddNode("Lighthouse", -1, {0, 0, 0});
    // A tapering tower in red and white bands, 0.45 high, under an iron gallery.
    m.AddNode("Tower", root, {0, 0, 0},
              Column({{0, 0}, {0.001f, 0.07f}, {0.15f, 0.062f}, {0.3f, 0.053f}, {0.45f, 0.045f}, {0.451f, 0}}, 20,
                     [=](float h) { return std::fmod(h * 4.f, 1.f) < 0.5f ? red : white; }),
              paint);
    // Starts at the height of the tower's last wide ring. Its own 0.013 of thickness brings the
    // top to 0.463, and the lantern begins just under that.
    m.AddNode("Gallery", root, {0, 0.45f, 0},
              Column({{0, 0}, {0.001f, 0.075f}, {0.012f, 0.075f}, {0.013f, 0}}, 20, [=](float) { return iron; }), paint);
    // The lantern turns; its beam shines out along the lantern's forward axis.
    const int lantern = m.AddNode("Lantern", root, {0, 0.462f, 0},
                                  Column({{0, 0}, {0.001f, 0.038f}, {0.07f, 0.038f}, {0.071f, 0}}, 16,
                                         [](float) { return Color(1.f, 0.93f, 0.6f); }),
                                  glass);
    // Heights here are relative to the lantern, so 0.07 is 0.532 above the ground. Roof and beam
    // are its children and go round when it is turned.
    m.AddNode("Roof", lantern, {0, 0.07f, 0},
              Column({{0, 0}, {0.001f, 0.055f}, {0.03f, 0.03f}, {0.06f, 0}}, 16, [=](float) { return red; }), paint);
    // A cone half way up the lantern, widening from 0.02 at z = 0.03 to 0.07 at z = 0.25. White
    // vertices leave its colour to the Beam material.
    m.AddNode("Beam", lantern, {0, 0.035f, 0},
              Loft({{{0, 0, 0.01f}, 0, 0, 0}, {{0, 0, 0.03f}, 0.02f, 0.02f, 0.02f}, {{0, 0, 0.25f}, 0.07f, 0.07f, 0.07f},
                    {{0, 0, 0.251f}, 0, 0, 0}},
                   Style(8, 12, kUp, Solid(Color::White()))),
              beam);
    return m;
}

ArtModel Palm() {
    ArtModel m;
    m.name = "Palm";
    const int bark = m.AddMaterial(Paint("PalmBark", Color::White(), 0.85f));
    const int leaf = m.AddMaterial(Paint("PalmLeaf", Color::White(), 0.6f));
    const Color dark(0.42f, 0.3f, 0.18f), light(0.62f, 0.48f, 0.3f), leafDark(0.12f, 0.45f, 0.15f), leafLight(0.45f, 0.75f, 0.25f);
    // Shared by the trunk's path, which ends here at t = 1, and by the Fronds node, so the leaves
    // stay on top of the trunk. The path squares t for x: half way up, the trunk is just 0.015
    // across, and it leans more towards the top.
    const Vector3 crown(0.06f, 0.34f, 0);
    const int root = m.AddNode("Palm", -1, {0, 0, 0});
    // A leaning, ringed trunk.
    const auto trunk = Sweep(
        4, [&](float t) { return Vector3(crown.x * t * t, crown.y * t, 0); }, [](float t) { return 0.022f - 0.008f * t; });
    m.AddNode("Trunk", root, {0, 0, 0},
              Loft(trunk, Style(24, 10, kForward, [=](float along, float) { return std::fmod(along * 9.f, 1.f) < 0.3f ? dark : light; })),
              bark);
    // Fronds arch out from the crown and droop at their tips; they sway together.
    MeshParts fronds;
    for (int i = 0; i < 7; ++i) {
        // Seven steps of 0.8976 make one full turn.
        const float a = 0.8976f * static_cast<float>(i);
        // This has length 1, so its factors below are distances from the crown: a frond climbs to
        // 0.03 at 0.07 out and drops to -0.05 at 0.2.
        const Vector3 out(std::cos(a), 0, std::sin(a));
        fronds.push_back({Blade({{0, 0, 0}, out * 0.07f + Vector3(0, 0.03f, 0), out * 0.15f + Vector3(0, 0.01f, 0),
                                 out * 0.2f + Vector3(0, -0.05f, 0)},
                                {0.01f, 0.035f, 0.025f, 0.f}, 0.003f, kUp,
                                Fade(leafDark, leafLight), true),
                          {0, 0, 0}});
    }
    for (int i = 0; i < 3; ++i) {
        // Three small brown balls sit a third of a turn apart, 0.015 below the crown. They become
        // part of the fronds' mesh, so they use the leaf material and get their brown from the
        // vertices.
        const float a = 2.094f * static_cast<float>(i) + 0.5f;
        fronds.push_back({Ellipsoid(Vector3(0.013f), Color(0.35f, 0.25f, 0.1f), 8), {0.015f * std::cos(a), -0.015f, 0.015f * std::sin(a)}});
    }
    // The origin is at the crown, so the sway turns the leaves about the top of the trunk while
    // the trunk stands still.
    const int crownNode = m.AddNode("Fronds", root, crown, Merge(fronds), leaf);
    m.AddAnimation("Sway", {Swing(m, crownNode, kForward, 4.f, 4.f)});
    return m;
}

ArtModel Jetty() {
    ArtModel m;
    m.name = "Jetty";
    const int wood = m.AddMaterial(Paint("JettyWood", Color::White(), 0.85f));
    const Color plank(0.62f, 0.46f, 0.3f), gap(0.38f, 0.27f, 0.17f);
    // A boardwalk along +z, 0.3 long, its deck 0.03 over the water line (height 0) on four
    // pairs of posts.
    const int root = m.AddNode("Jetty", -1, {0, 0, 0});
    // The deck and the tops of the posts are both measured from this and move together; the feet
    // stay at -0.03.
    constexpr float deck = 0.03f;
    // A flattened loft, 0.1 wide and 0.012 thick. Sections of zero size 0.005 beyond each end
    // close it.
    m.AddNode("Deck", root, {0, 0, 0},
              Loft({{{0, deck, -0.005f}, 0, 0, 0}, {{0, deck, 0}, 0.05f, 0.006f, 0.006f}, {{0, deck, 0.3f}, 0.05f, 0.006f, 0.006f},
                    {{0, deck, 0.305f}, 0, 0, 0}},
                   Style(40, 12, kUp, [=](float along, float) { return std::fmod(along * 11.f, 1.f) < 0.15f ? gap : plank; })),
              wood);
    // Posts stand 0.045 to either side, within the deck's half width of 0.05, at z = 0.03, 0.11,
    // 0.19 and 0.27. They rise to 0.051, which is 0.015 over the deck's upper face.
    MeshParts posts;
    for (int i = 0; i < 4; ++i)
        for (float x : {-0.045f, 0.045f})
            posts.push_back({Column({{-0.03f, 0}, {-0.029f, 0.008f}, {deck + 0.02f, 0.008f}, {deck + 0.021f, 0}}, 8,
                                    [=](float) { return gap; }),
                             {x, 0, 0.03f + 0.08f * static_cast<float>(i)}});
    m.AddNode("Posts", root, {0, 0, 0}, Merge(posts), wood);
    return m;
}

// Builds the models anew on each call and keeps none of them. A new builder has to be listed here
// to be included, and the order here is the order of the result.
std::vector<ArtModel> AllModels() {
    return {HumpbackWhale(), Shark(), Fish(), Diver(), Kelp(), Rock(), Coral(), PlasticBag(), SeaFloorTile(), GalleryFrame(),
            Island(),         Lighthouse(), Palm(), Jetty()};
}

}  // namespace art
