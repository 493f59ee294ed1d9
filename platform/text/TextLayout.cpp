/*
 * Lays out a label's text in its rectangle and yields positioned glyphs, the text shown and the
 * block's measurements. The text becomes styled runs once, and these are broken into lines at a
 * given pixel size, several times over when the largest fitting size is searched for. The lines of
 * the last break are then trimmed by the overflow rule and given positions. The steps share the
 * line list and the base metrics, so breaking must come before cutting, and cutting before
 * placing.
 */
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

using engine::Color;
using engine::FontStyle;

constexpr char32_t kEllipsis = U'\u2026';
constexpr int kMaxPixelSize = 512;

// Decodes one UTF-8 sequence at `i`; malformed bytes read as U+FFFD.
char32_t NextCodepoint(const std::string& s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
    // cannot start a sequence.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's payload bits. For C3 A9 that is C3 & 1F = 3, and the loop makes (3 <<
    // 6) | 29 = E9, all in hex.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call decodes it afresh and a broken
        // sequence does not swallow the character after it.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

FontStyle Emboldened(FontStyle style) {
    return style == FontStyle::Italic || style == FontStyle::BoldItalic ? FontStyle::BoldItalic : FontStyle::Bold;
}

// One character with the face it is drawn in.
struct Item {
    char32_t cp = 0;
    FontStyle style = FontStyle::Normal;
    int size = 0;
    Color color;
    GlyphAtlas::Glyph glyph;
    GlyphAtlas::FontMetrics metrics;
    float kern = 0;  // added before it, from the character before on its line
    bool drawn = false;  // has a glyph
};

struct Line {
    std::vector<Item> items;
    float width = 0;
    float ascender = 0, lineHeight = 0;
};

class Layouter {
public:
    Layouter(const engine::Text& label, GlyphAtlas& atlas) : label_(label), atlas_(atlas) {
        // Null for a plain text, which then gets no tags, no auto-sizing and no cutting.
        richLabel_ = dynamic_cast<const Label*>(&label);
        rect_ = label.rectTransform()->rect();
        // The finite check comes first because clamp would let a NaN through into every line
        // position.
        spacing_ = std::isfinite(label.lineSpacing) ? std::clamp(label.lineSpacing, 0.f, 10.f) : 1.f;
        runs_ = richLabel_ && richLabel_->richText ? ParseRichText(label.text)
                                                   : std::vector<TextRun>{TextRun{label.text, {}}};
    }

    TextLayout Run() {
        int base = std::clamp(label_.fontSize, 1, kMaxPixelSize);
        if (richLabel_ && richLabel_->autoSize) {
            // The two limits may be given in either order.
            int lo = std::clamp(std::min(richLabel_->minSize, richLabel_->maxSize), 1, kMaxPixelSize);
            int hi = std::clamp(std::max(richLabel_->minSize, richLabel_->maxSize), 1, kMaxPixelSize);
            int best = lo;
            // A binary search, which relies on a smaller size fitting whenever a larger one does.
            // If no size fits, the lower limit is used.
            while (lo <= hi) {  // the largest size that fits
                int mid = (lo + hi) / 2;
                if (Break(mid)) best = mid, lo = mid + 1;
                else hi = mid - 1;
            }
            base = best;
        }
        // The search may have ended on a size other than the best one, so the lines are rebuilt at
        // the chosen size.
        bool fits = Break(base);
        TextLayout out;
        out.fontSize = base;
        out.fits = fits;
        // Taken before Cut(), so the reported size and fit describe the whole text and not what is
        // left after trimming.
        out.width = blockWidth_;
        out.height = blockHeight_;
        Cut();
        Place(out);
        return out;
    }

private:
    Item Make(char32_t cp, FontStyle style, int size, Color color) {
        Item it{cp, style, size, color, {}, {}, 0, false};
        atlas_.Metrics(label_.font, style, size, it.metrics);
        // A character without a glyph stays in the line and in the shown text, but it is neither
        // drawn nor kerned.
        if (const GlyphAtlas::Glyph* g = atlas_.Find(label_.font, style, size, cp)) {
            it.glyph = *g;
            it.drawn = true;
        }
        return it;
    }

    void AddToLine(Line& line, Item item) {
        // The item may come from another line, where its kerning belonged to a different
        // neighbour.
        item.kern = 0;
        if (!line.items.empty()) {
            const Item& prev = line.items.back();
            // Kerning is looked up by glyph index, so both characters must have a glyph in the
            // same face and size.
            if (prev.style == item.style && prev.size == item.size && prev.drawn && item.drawn)
                item.kern = atlas_.Kerning(label_.font, item.style, item.size, prev.glyph.index, item.glyph.index);
        }
        line.width += item.kern + item.glyph.advance;
        line.items.push_back(std::move(item));
    }

    // Recomputes the line from its items; AddToLine() keeps only the width current. Kerning is
    // stored on the later character of a pair, so removing items from the end leaves the others
    // valid. An empty line takes the fallback's height, so blank lines keep their room.
    static void Measure(Line& line, const GlyphAtlas::FontMetrics& fallback) {
        line.width = 0;
        line.ascender = line.items.empty() ? fallback.ascender : 0;
        line.lineHeight = line.items.empty() ? fallback.lineHeight : 0;
        for (const Item& it : line.items) {
            line.width += it.kern + it.glyph.advance;
            line.ascender = std::max(line.ascender, it.metrics.ascender);
            line.lineHeight = std::max(line.lineHeight, it.metrics.lineHeight);
        }
    }

    // Breaks the text into lines at `size`; true when the block fits the rectangle.
    bool Break(int size) {
        lines_.assign(1, Line{});
        atlas_.Metrics(label_.font, label_.fontStyle, size, baseMetrics_);
        const Color final = label_.finalColor();
        const int labelSize = std::clamp(label_.fontSize, 1, kMaxPixelSize);
        for (const TextRun& run : runs_) {
            FontStyle style = run.style.bold ? Emboldened(label_.fontStyle) : label_.fontStyle;
            // Tagged sizes scale with the label's, so an auto-sized label keeps its proportions.
            int px = size;
            // With a label size of 20, a tag of 40 tried at size 10 gives 40 * 10 / 20 = 20
            // pixels.
            if (run.style.size > 0)
                px = static_cast<int>(std::lround(static_cast<double>(run.style.size) * size / labelSize));
            px = std::clamp(px, 1, kMaxPixelSize);
            Color color = final;
            // A tagged colour replaces the label's own but is still tinted, and it takes the final
            // alpha so that it fades with the label.
            if (run.style.hasColor)
                color = Color(run.style.color.r * label_.tint.r, run.style.color.g * label_.tint.g,
                              run.style.color.b * label_.tint.b, final.a);
            for (std::size_t i = 0; i < run.text.size();) {
                char32_t cp = NextCodepoint(run.text, i);
                if (cp == U'\n') {
                    lines_.emplace_back();
                    continue;
                }
                Add(Make(cp, style, px, color));
            }
        }
        blockWidth_ = 0;
        blockHeight_ = 0;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            Measure(lines_[i], baseMetrics_);
            blockWidth_ = std::max(blockWidth_, lines_[i].width);
            // Spacing scales the step to each later line, so the first line counts in full.
            blockHeight_ += i == 0 ? lines_[i].lineHeight : lines_[i].lineHeight * spacing_;
        }
        constexpr float kSlack = 0.5f;
        return blockHeight_ <= rect_.height + kSlack && blockWidth_ <= rect_.width + kSlack;
    }

    // Adds a character, wrapping at the last space of the line (or before this character when
    // a word alone is wider than the rectangle).
    void Add(Item item) {
        Line& line = lines_.back();
        float width = line.width + item.glyph.advance;
        // A space is kept on the current line even past the edge, so a wrap does not begin a line
        // with it.
        if (!label_.wrap || line.items.empty() || item.cp == U' ' || width <= rect_.width) {
            AddToLine(line, std::move(item));
            return;
        }
        // Ends as the index just after the last space, or 0 if there is none. With "ab cd" on the
        // line and an 'e' that does not fit, it is 3: "cd" moves down, the line is trimmed to "ab"
        // and the next one becomes "cde".
        std::size_t space = line.items.size();
        while (space > 0 && line.items[space - 1].cp != U' ') --space;
        Line next;
        if (space > 0) {
            for (std::size_t k = space; k < line.items.size(); ++k) AddToLine(next, line.items[k]);
            line.items.resize(space);
            while (!line.items.empty() && line.items.back().cp == U' ') line.items.pop_back();
            Measure(line, baseMetrics_);
        }
        AddToLine(next, std::move(item));
        // Pushed last, since growing the list may invalidate the reference to the current line.
        lines_.push_back(std::move(next));
    }

    // Applies the overflow rule: keeps the lines (and characters) inside the rectangle.
    void Cut() {
        TextOverflow mode = richLabel_ ? richLabel_->overflow : TextOverflow::Wrap;
        if (mode == TextOverflow::Wrap) return;
        float height = 0;
        std::size_t keep = 0;
        for (; keep < lines_.size(); ++keep) {
            // Same height rule as in Break(), so a block that fits by height loses no lines here.
            float h = height + (keep == 0 ? lines_[keep].lineHeight : lines_[keep].lineHeight * spacing_);
            if (h > rect_.height + 0.5f) break;
            height = h;
        }
        bool cut = keep < lines_.size();
        lines_.resize(keep);
        for (Line& line : lines_) {
            cut = cut || line.width > rect_.width + 0.5f;
            while (!line.items.empty() && line.width > rect_.width + 0.5f) {
                line.items.pop_back();
                Measure(line, baseMetrics_);
            }
        }
        if (mode != TextOverflow::Ellipsis || !cut || lines_.empty()) return;
        Line& last = lines_.back();
        const Item* model = last.items.empty() ? nullptr : &last.items.back();
        // Takes the look of the last kept character. That item is read here, before the loop below
        // can remove it.
        Item ellipsis = Make(kEllipsis, model ? model->style : label_.fontStyle,
                             model ? model->size : std::clamp(label_.fontSize, 1, kMaxPixelSize),
                             model ? model->color : label_.finalColor());
        // Makes room for the ellipsis and drops spaces before it. If the line runs empty, the
        // ellipsis is added even when it is wider than the rectangle.
        while (!last.items.empty() && (last.width + ellipsis.glyph.advance > rect_.width + 0.5f ||
                                       last.items.back().cp == U' ')) {
            last.items.pop_back();
            Measure(last, baseMetrics_);
        }
        AddToLine(last, std::move(ellipsis));
        Measure(last, baseMetrics_);
    }

    void Place(TextLayout& out) {
        float block = 0;
        // Summed again because Cut() may have removed lines or changed their heights.
        for (std::size_t i = 0; i < lines_.size(); ++i)
            block += i == 0 ? lines_[i].lineHeight : lines_[i].lineHeight * spacing_;
        int anchor = static_cast<int>(label_.alignment);
        // Alignment 5, for example, gives column 2 and row 1: right, middle.
        int column = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
        const engine::Rect& r = rect_;
        // The y axis points up. In the middle row, a height of 100 and a block of 40 put the top
        // at y + 70 and the bottom at y + 30.
        float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + block) * 0.5f : r.y + block;
        float baseline = top;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const Line& line = lines_[i];
            baseline -= i == 0 ? line.ascender : line.lineHeight * spacing_;
            float pen = column == 0   ? r.x
                        : column == 1 ? r.x + (r.width - line.width) * 0.5f
                                      : r.x + r.width - line.width;
            // Wrapped lines are joined by a newline too, so the shown text has the line breaks of
            // the layout.
            if (i > 0) out.shown += U'\n';
            for (const Item& it : line.items) {
                pen += it.kern;
                out.shown += it.cp;
                // Glyphs without an area, as a space may have, only move the pen.
                if (it.drawn && it.glyph.width > 0 && it.glyph.height > 0)
                    out.glyphs.push_back({it.glyph, {pen, baseline}, it.color});
                pen += it.glyph.advance;
            }
        }
        out.lines = static_cast<int>(lines_.size());
    }

    const engine::Text& label_;
    const Label* richLabel_ = nullptr;
    GlyphAtlas& atlas_;
    engine::Rect rect_;
    float spacing_ = 1;
    std::vector<TextRun> runs_;
    std::vector<Line> lines_;
    GlyphAtlas::FontMetrics baseMetrics_;
    float blockWidth_ = 0, blockHeight_ = 0;
};

}  // namespace

TextLayout LayOutText(const engine::Text& label, GlyphAtlas& atlas) { return Layouter(label, atlas).Run(); }

}  // namespace platform
