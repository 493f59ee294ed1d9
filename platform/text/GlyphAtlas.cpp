/*
 * Finds font files, opens them with FreeType and packs rendered glyphs into one shared texture.
 * Metrics, Kerning and Find all go through LoadFace, which keeps one face per font, style and
 * pixel size and remembers failures. Find renders a glyph on its first lookup and asks Pack for
 * room; when the atlas is full, Pack empties both the glyph cache and the texture, so earlier
 * glyph pointers and texture coordinates stop being valid.
 */
#include "platform/text.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>

namespace platform {
namespace {

constexpr int kAtlasSize = 1024;
constexpr const char* kSystemFonts = "/usr/share/fonts/truetype/dejavu";

const char* StyleSuffix(engine::FontStyle style) {
    switch (style) {
        case engine::FontStyle::Bold: return "-Bold";
        case engine::FontStyle::Italic: return "-Oblique";
        case engine::FontStyle::BoldItalic: return "-BoldOblique";
        case engine::FontStyle::Normal: break;
    }
    return "";
}

std::string FindFontFile(const std::string& font, engine::FontStyle style) {
    namespace fs = std::filesystem;
    // Only a plain family name: a label's font must not point anywhere else on disk.
    if (font.empty() || font.find('/') != std::string::npos || font.find("..") != std::string::npos) return {};
    // The styled name is tried in both folders before the plain one, so a system bold file wins
    // over a regular file in the content folder. The plain file is the fallback when the family
    // lacks the style.
    for (const std::string& name : {font + StyleSuffix(style), font})
        for (const fs::path& folder : {fs::path(engine::Application::contentPath()) / "Fonts", fs::path(kSystemFonts)}) {
            fs::path file = folder / (name + ".ttf");
            std::error_code ec;
            if (fs::is_regular_file(file, ec)) return file.string();
        }
    return {};
}

}  // namespace

// Owns one FreeType face. The pointer stays null when opening fails, and the destructor then has
// nothing to release.
struct GlyphAtlas::Face {
    FT_Face face = nullptr;
    FontMetrics metrics;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

GlyphAtlas::GlyphAtlas() : texture_(std::make_shared<engine::Texture2D>(kAtlasSize, kAtlasSize, "Glyphs")) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) library_ = library;
    else engine::Log::Error("FreeType did not start: text draws nothing");
    texture_->Fill(engine::Color(1, 1, 1, 0));
}

GlyphAtlas::~GlyphAtlas() {
    // Faces go first: FT_Done_FreeType also destroys the library's remaining faces, and ~Face
    // would then release them a second time.
    faces_.clear();
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

GlyphAtlas::Face* GlyphAtlas::LoadFace(const std::string& font, engine::FontStyle style, int pixelSize) {
    auto key = std::make_tuple(font, static_cast<int>(style), pixelSize);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
    // A failed font is not searched for again, which spares the disk and keeps the error to one
    // line per font, style and size.
    if (!library_ || missing_.count(key)) return nullptr;
    std::string file = FindFontFile(font, style);
    auto face = std::make_unique<Face>();
    if (file.empty() || FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), 0, &face->face) != 0) {
        engine::Log::Error("Font '{}' not found: its labels draw nothing", font);
        missing_[key] = true;
        return nullptr;
    }
    FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixelSize));
    // FreeType gives these in 1/64 pixel, so an ascender of 960 becomes 15 pixels.
    const FT_Size_Metrics& m = face->face->size->metrics;
    face->metrics = {static_cast<float>(m.ascender) / 64.f, static_cast<float>(m.descender) / 64.f,
                     static_cast<float>(m.height) / 64.f};
    return (faces_[key] = std::move(face)).get();
}

bool GlyphAtlas::Metrics(const std::string& font, engine::FontStyle style, int pixelSize, FontMetrics& out) {
    Face* face = LoadFace(font, style, pixelSize);
    if (!face) return false;
    out = face->metrics;
    return true;
}

bool GlyphAtlas::Pack(int width, int height, int& x, int& y) {
    // A glyph that could not fit even an empty atlas with its one-pixel border is refused here,
    // before anything is cleared for it.
    if (width + 2 > kAtlasSize || height + 2 > kAtlasSize) return false;
    // Glyphs fill shelves from left to right, and a new shelf starts below the tallest glyph of
    // the last. After a shelf at y 1 with a tallest glyph of 20, the next starts at 22, leaving
    // one empty row so that neighbours don't bleed into each other when filtered.
    if (shelfX_ + width + 1 > kAtlasSize) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + 1 > kAtlasSize) {
        // Full: start again; glyphs still in use come back on their next lookup.
        glyphs_.clear();
        texture_->Fill(engine::Color(1, 1, 1, 0));
        shelfX_ = shelfY_ = 1;
        shelfHeight_ = 0;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + 1;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

float GlyphAtlas::Kerning(const std::string& font, engine::FontStyle style, int pixelSize, unsigned left,
                          unsigned right) {
    Face* face = LoadFace(font, style, pixelSize);
    // Index 0 is the font's missing-character glyph, which has no meaningful kerning pair.
    if (!face || !FT_HAS_KERNING(face->face) || left == 0 || right == 0) return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(face->face, left, right, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return static_cast<float>(delta.x) / 64.f;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(const std::string& font, engine::FontStyle style, int pixelSize,
                                          char32_t codepoint) {
    Face* face = LoadFace(font, style, pixelSize);
    if (!face) return nullptr;
    // The face's address can stand for font, style and size because faces_ holds one Face for each
    // and drops none before the destructor.
    auto key = std::make_tuple(face, codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (FT_Load_Char(face->face, codepoint, FT_LOAD_RENDER) != 0) return nullptr;
    FT_GlyphSlot slot = face->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph g;
    g.advance = static_cast<float>(slot->advance.x) / 64.f;
    g.left = static_cast<float>(slot->bitmap_left);
    g.top = static_cast<float>(slot->bitmap_top);
    g.width = static_cast<int>(bitmap.width);
    g.height = static_cast<int>(bitmap.rows);
    g.index = slot->glyph_index;
    int x = 0, y = 0;
    // Blank glyphs such as the space take no atlas room but are still cached, since their advance
    // moves the pen.
    if (g.width > 0 && g.height > 0) {
        if (!Pack(g.width, g.height, x, y)) return nullptr;
        // FreeType rows run top-down; the atlas keeps row 0 at the bottom.
        auto& pixels = texture_->MutablePixels();
        for (int row = 0; row < g.height; ++row)
            for (int col = 0; col < g.width; ++col) {
                // For a height of 10 placed at y 1, row 0 lands on atlas row 10 and row 9 on atlas
                // row 1.
                int ty = y + (g.height - 1 - row);
                // Only the alpha byte is written; the colour stays the white that Fill left.
                pixels[(static_cast<std::size_t>(ty) * kAtlasSize + static_cast<std::size_t>(x + col)) * 4 + 3] =
                    bitmap.buffer[row * bitmap.pitch + col];
            }
    }
    float s = 1.f / kAtlasSize;
    g.uv = {static_cast<float>(x) * s, static_cast<float>(y) * s, static_cast<float>(g.width) * s,
            static_cast<float>(g.height) * s};
    // Stored only after Pack, whose restart would otherwise wipe the new entry too. Map nodes
    // don't move, so the pointer survives later insertions until the next restart.
    return &(glyphs_[key] = g);
}

}  // namespace platform
