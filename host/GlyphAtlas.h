#pragma once
// Glyphs rasterised with FreeType into one atlas image shared by every label: white with the
// glyph's coverage in alpha, so the interface program draws text like any tinted texture.
// Fonts are found by name in the content's "Fonts" folder, then among the system's DejaVu
// fonts; a style picks the "-Bold", "-Oblique" or "-BoldOblique" file of the family.
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Text.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace host {

class GlyphAtlas {
public:
    struct Glyph {
        float advance = 0;          // pen advance, pixels
        float left = 0, top = 0;    // bitmap offset from the pen (top above the baseline)
        int width = 0, height = 0;  // bitmap size, pixels
        engine::Rect uv;            // in the atlas, 0..1
    };
    struct FontMetrics {
        float ascender = 0, descender = 0, lineHeight = 0;  // pixels; descender below 0
    };

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // False when the font cannot be loaded (an error line names it once).
    bool Metrics(const std::string& font, engine::FontStyle style, int pixelSize, FontMetrics& out);
    // The glyph of `codepoint`, rasterised on first use; none when the font is missing.
    const Glyph* Find(const std::string& font, engine::FontStyle style, int pixelSize, char32_t codepoint);

    const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }

private:
    struct Face;
    Face* LoadFace(const std::string& font, engine::FontStyle style, int pixelSize);
    bool Pack(int width, int height, int& x, int& y);

    void* library_ = nullptr;  // FT_Library
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<Face>> faces_;
    std::map<std::tuple<std::string, int, int>, bool> missing_;
    std::map<std::tuple<Face*, char32_t>, Glyph> glyphs_;
    std::shared_ptr<engine::Texture2D> texture_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
};

}  // namespace host
