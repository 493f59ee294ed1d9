/*
 * Lays out labels with platform::LayOutText and checks the chosen font size, the lines, the
 * characters shown and the glyph positions. The fixture builds a Label on a sized scene object,
 * and Lay runs the layout with a glyph atlas that the layouts of one test share. Tests change a
 * label's fields and call Lay again, so settings made earlier in a test stay in force until they
 * are overwritten.
 */
#include "platform/engine.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/text.h"
#include "tests/support/EngineTest.h"

#include <cmath>

using namespace engine;

namespace {

class TextLayoutTest : public testing_support::EngineTest {
protected:
    // Gives back a plain pointer. The box is the rectangle's size delta, so a test resizes it
    // through InterfaceRect::Of(label->sceneObject()).
    platform::Label* MakeLabel(const std::string& text, Vector2 size) {
        SceneObject* o = SceneObject::Create("Label");
        InterfaceRect::Of(o)->SetSizeDelta(size);
        auto* label = o->AddComponent<platform::Label>();
        label->text = text;
        label->fontSize = 20;
        return label;
    }
    platform::TextLayout Lay(const Text& label) { return platform::LayOutText(label, atlas_); }
    platform::GlyphAtlas atlas_;
};

TEST_F(TextLayoutTest, AutoSizePicksTheLargestSizeThatFits) {
    const struct {
        const char* text;
        Vector2 size;
        bool wrap;
    } cases[] = {
        {"Tidewander", {200, 100}, false},
        {"Tidewander", {60, 100}, false},
        {"Whales sing to each other across whole oceans", {240, 80}, true},
        {"a\nb\nc", {200, 50}, true},
    };
    for (const auto& c : cases) {
        auto* label = MakeLabel(c.text, c.size);
        label->wrap = c.wrap;
        label->autoSize = true;
        label->minSize = 6;
        label->maxSize = 80;
        platform::TextLayout chosen = Lay(*label);
        EXPECT_TRUE(chosen.fits) << c.text;
        // A result strictly between the bounds shows that the text decided the size, not the
        // limits of 6 and 80. The check one size larger below depends on that.
        EXPECT_GT(chosen.fontSize, 6) << c.text;
        EXPECT_LT(chosen.fontSize, 80) << c.text;
        EXPECT_LE(chosen.height, c.size.y + 0.5f) << c.text;
        // One pixel larger no longer fits.
        label->autoSize = false;
        // With autoSize off the layout takes fontSize as given, so this measures exactly one step
        // above the chosen size.
        label->fontSize = chosen.fontSize + 1;
        EXPECT_FALSE(Lay(*label).fits) << c.text;
        DestroyImmediate(label->sceneObject());
    }
}

TEST_F(TextLayoutTest, AutoSizeStaysWithinItsBounds) {
    auto* label = MakeLabel("x", {400, 400});
    label->autoSize = true;
    label->minSize = 8;
    label->maxSize = 30;
    EXPECT_EQ(Lay(*label).fontSize, 30);  // room for more: the maximum
    label->text = "far too much text for a tiny box";
    InterfaceRect::Of(label->sceneObject())->SetSizeDelta({10, 5});
    platform::TextLayout tight = Lay(*label);
    EXPECT_EQ(tight.fontSize, 8);  // nothing fits: the minimum
    EXPECT_FALSE(tight.fits);
    // With 40 as the minimum and 12 as the maximum the result is the smaller of the two, since the
    // text still does not fit the 10 by 5 box.
    label->minSize = 40;  // bounds given the wrong way round
    label->maxSize = 12;
    EXPECT_EQ(Lay(*label).fontSize, 12);
}

TEST_F(TextLayoutTest, OverflowModesCutWhatDoesNotFit) {
    const std::u32string all = U"one two three four five six seven";
    auto* label = MakeLabel("one two three four five six seven", {90, 50});
    // Wrap limits the width but not the height: the text runs past the 50 high box and nothing is
    // dropped.
    label->overflow = platform::TextOverflow::Wrap;
    platform::TextLayout wrapped = Lay(*label);
    EXPECT_GT(wrapped.lines, 2);
    EXPECT_GT(wrapped.height, 50);
    std::u32string joined = wrapped.shown;
    // A line break takes the place of the space it falls on, so turning breaks back into spaces
    // must give the whole original text.
    std::replace(joined.begin(), joined.end(), U'\n', U' ');
    EXPECT_EQ(joined, all);

    label->overflow = platform::TextOverflow::Truncate;
    platform::TextLayout truncated = Lay(*label);
    EXPECT_LT(truncated.lines, wrapped.lines);
    EXPECT_GE(truncated.lines, 1);
    // Truncating must not move the line breaks: what remains is the beginning of the wrapped text,
    // character for character.
    EXPECT_EQ(wrapped.shown.substr(0, truncated.shown.size()), truncated.shown);

    label->overflow = platform::TextOverflow::Ellipsis;
    platform::TextLayout ellipsis = Lay(*label);
    EXPECT_EQ(ellipsis.lines, truncated.lines);
    ASSERT_FALSE(ellipsis.shown.empty());
    EXPECT_EQ(ellipsis.shown.back(), U'\u2026');
    // 45.5 is half the 90 wide box plus half a unit of tolerance, for x measured from the middle
    // of the box. The ellipsis itself has to stay within that edge too.
    for (const auto& g : ellipsis.glyphs) EXPECT_LE(g.origin.x + g.glyph.advance, 45.5f);

    // Without wrapping one line is cut at the width.
    label->wrap = false;
    label->overflow = platform::TextOverflow::Truncate;
    platform::TextLayout line = Lay(*label);
    EXPECT_EQ(line.lines, 1);
    EXPECT_LT(line.shown.size(), all.size());
    EXPECT_EQ(all.substr(0, line.shown.size()), line.shown);
    // Text that fits is left alone.
    label->text = "one";
    // The mode alone must not add the mark; it appears only when something was cut.
    label->overflow = platform::TextOverflow::Ellipsis;
    EXPECT_EQ(Lay(*label).shown, U"one");
}

TEST_F(TextLayoutTest, KerningFromTheFontTightensPairs) {
    auto* label = MakeLabel("AV", {400, 100});
    label->richText = false;
    float kerned = Lay(*label).width;
    label->text = "A";
    float a = Lay(*label).width;
    label->text = "V";
    float v = Lay(*label).width;
    // Laid out alone, A and V have no neighbour to kern with, so the sum of their widths is the
    // unkerned width. The pair must be narrower by more than half a unit, which rules out
    // rounding.
    EXPECT_LT(kerned, a + v - 0.5f);
}

TEST_F(TextLayoutTest, LineSpacingSpreadsBaselines) {
    auto* label = MakeLabel("top\nbottom", {400, 400});
    // Lays the label out afresh on each call, so it sees the current lineSpacing. The first glyph
    // is on the upper line and the last on the lower one, which makes the difference one line
    // step.
    auto gap = [&] {
        platform::TextLayout l = Lay(*label);
        return l.glyphs.front().origin.y - l.glyphs.back().origin.y;
    };
    float single = gap();
    label->lineSpacing = 2;
    EXPECT_NEAR(gap(), single * 2, 0.5f);
    // A spacing that is not a number counts as 1: the gap returns to the single one, not to the
    // doubled one set before.
    label->lineSpacing = std::nanf("");
    EXPECT_NEAR(gap(), single, 0.5f);
}

TEST_F(TextLayoutTest, RightToLeftTextIsShownInTheOrderGiven) {
    auto* label = MakeLabel("\u05e9\u05dc\u05d5\u05dd", {400, 100});  // shalom
    platform::TextLayout l = Lay(*label);
    EXPECT_EQ(l.shown, U"\u05e9\u05dc\u05d5\u05dd");
    ASSERT_EQ(l.glyphs.size(), 4u);
    // Rising x shows that the characters are placed left to right as stored, with no reordering
    // for the script.
    for (std::size_t i = 1; i < l.glyphs.size(); ++i) EXPECT_GT(l.glyphs[i].origin.x, l.glyphs[i - 1].origin.x);
}

TEST_F(TextLayoutTest, RichRunsColourAndEmboldenTheirGlyphs) {
    auto* label = MakeLabel("a<color=#0000FF>b</color><b>m</b>m<size=40>x</size>", {400, 100});
    label->color = Color(1, 1, 1, 0.5f);
    platform::TextLayout l = Lay(*label);
    ASSERT_EQ(l.shown, U"abmmx");
    ASSERT_EQ(l.glyphs.size(), 5u);
    EXPECT_EQ(l.glyphs[0].color, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(l.glyphs[1].color, Color(0, 0, 1, 0.5f));  // the run's colour, the label's alpha
    EXPECT_GT(l.glyphs[2].glyph.width, l.glyphs[3].glyph.width);  // bold m is wider
    // The x is set at 40 and the plain m at the label's 20, so about twice the height is expected
    // and 1.5 leaves room for differing letter shapes.
    EXPECT_GT(l.glyphs[4].glyph.height, l.glyphs[3].glyph.height * 1.5f);
    // The same string without rich text shows its tags.
    label->richText = false;
    EXPECT_EQ(Lay(*label).shown.substr(0, 8), U"a<color=");
}

TEST_F(TextLayoutTest, HostileTextLaysOutWithoutHarm) {
    // The length of 12 carries the text past its zero byte: two bad bytes, three for the opening
    // tag, one cut-off byte, four for the closing tag, the zero and the x.
    auto* label = MakeLabel(std::string("\xff\xfe<b>\xc3</b>\0x", 12), {100, 40});
    label->fontSize = 100000;
    label->overflow = platform::TextOverflow::Ellipsis;
    // The result is not looked at: the check is that the call returns at all with broken bytes and
    // a huge font size.
    Lay(*label);
    label->fontSize = -5;
    label->autoSize = true;
    label->minSize = -100;
    label->maxSize = 1 << 30;
    // Even with a minimum of -100 and a maximum of 2^30, the search must end at a size of at least
    // 1.
    EXPECT_GE(Lay(*label).fontSize, 1);
    // A word longer than the width breaks by character and is cut at the height.
    label->text = std::string(5000, 'w');
    label->autoSize = false;
    label->fontSize = 12;
    platform::TextLayout cut = Lay(*label);
    EXPECT_GE(cut.lines, 1);
    // Far fewer than the 5000 letters remain, so the cut by height works even when there is no
    // space to break at.
    EXPECT_LT(cut.shown.size(), 200u);
    EXPECT_EQ(cut.shown.back(), U'\u2026');
}

}  // namespace
