#pragma once
// The text package for interface labels: rich-text tags, labels that size themselves to fit
// and cut what does not fit, the FreeType glyph atlas the renderer draws glyphs from, and the
// layout that places a label's glyphs (kerning from the font, lines broken at word bounds).
// Text is shown in the order it is given: right-to-left scripts are not reordered or shaped.
#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Text.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace platform {

// ---- Rich text ----------------------------------------------------------------------------

struct TextStyle {
    bool hasColor = false;
    engine::Color color = engine::Color::White();  // replaces the label's colour when set
    bool bold = false;
    int size = 0;  // pixels; 0: the label's size
};

struct TextRun {
    std::string text;
    TextStyle style;
};

// Splits `text` at the tags <color=#RRGGBB>, <b> and <size=N> and their closing tags
// (</color>, </b>, </size>), nested in any order. A tag counts only when it is closed in
// order; unknown tags, bad values and tags left open or closed out of order stay in the text
// as written.
std::vector<TextRun> ParseRichText(std::string_view text);

// ---- Labels -------------------------------------------------------------------------------

enum class TextOverflow {
    Wrap,      // every line is drawn, past the rectangle if need be
    Ellipsis,  // lines that do not fit are dropped and the last one shown ends in "…"
    Truncate   // lines (and, without wrapping, characters) that do not fit are dropped
};

// A label of the text package: an interface text whose string may carry rich-text tags,
// whose size may be chosen to fit its rectangle, and which cuts what overflows.
class Label : public engine::Text {
public:
    bool richText = true;
    bool autoSize = false;  // the largest size in [minSize, maxSize] that fits the rectangle
    int minSize = 10;
    int maxSize = 48;
    TextOverflow overflow = TextOverflow::Wrap;
};

// ---- Fonts --------------------------------------------------------------------------------

// Glyphs rasterised with FreeType into one atlas image shared by every label: white with the
// glyph's coverage in alpha, so text draws like any tinted texture. Fonts are found by name in
// the content's "Fonts" folder, then among the system's DejaVu fonts; a style picks the
// "-Bold", "-Oblique" or "-BoldOblique" file of the family.
class GlyphAtlas {
public:
    struct Glyph {
        float advance = 0;          // pen advance, pixels
        float left = 0, top = 0;    // bitmap offset from the pen (top above the baseline)
        int width = 0, height = 0;  // bitmap size, pixels
        engine::Rect uv;            // in the atlas, 0..1
        unsigned index = 0;         // the font's glyph index (for kerning)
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
    // The glyph of `codepoint`, rasterised on first use; none when the font is missing. The
    // atlas starts again when full, so copy what you keep past the next lookup.
    const Glyph* Find(const std::string& font, engine::FontStyle style, int pixelSize, char32_t codepoint);
    // The pen adjustment between two glyphs of the font, pixels (0 without kerning data).
    float Kerning(const std::string& font, engine::FontStyle style, int pixelSize, unsigned left, unsigned right);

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

// ---- Layout -------------------------------------------------------------------------------

struct PlacedGlyph {
    GlyphAtlas::Glyph glyph;
    engine::Vector2 origin;  // the pen on the baseline, in the label's local units
    engine::Color color;     // final: the label's (or its run's) colour, tint and group alpha
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::u32string shown;  // the characters drawn, lines joined by '\n'
    int fontSize = 0;      // the size used (the auto-size choice)
    int lines = 0;
    float width = 0, height = 0;  // of the laid-out block, before anything is cut
    bool fits = true;             // the whole text fits the rectangle at fontSize
};

// Lays out a label (an engine::Text, or a Label with its rich text, size and overflow rules)
// in its rectangle.
TextLayout LayOutText(const engine::Text& label, GlyphAtlas& atlas);

}  // namespace platform
