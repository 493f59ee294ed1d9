/*
 * Feeds marked-up strings to platform::ParseRichText and checks the styled runs it returns. Each
 * case goes through ExpectRuns, which compares the number of runs and then their text, boldness,
 * size and colour with a list of Expected values. The cases cover nested tags, tags that have to
 * stay in the text as written, and bytes that are not valid UTF-8.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;

// The defaults describe an unstyled run, so a case spells out just what differs: {"big ", false,
// 30} is a plain run of size 30 with no colour.
struct Expected {
    std::string text;
    bool bold = false;
    int size = 0;
    bool hasColor = false;
    Color color = Color::White();
};

void ExpectRuns(std::string_view input, const std::vector<Expected>& expected) {
    auto runs = platform::ParseRichText(input);
    // The assertion leaves this helper when the counts differ, because the loop indexes both lists
    // with the same i. It returns from the helper alone, so the calling test carries on with its
    // next case.
    ASSERT_EQ(runs.size(), expected.size()) << input;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, expected[i].text) << input << " run " << i;
        EXPECT_EQ(runs[i].style.bold, expected[i].bold) << input << " run " << i;
        EXPECT_EQ(runs[i].style.size, expected[i].size) << input << " run " << i;
        EXPECT_EQ(runs[i].style.hasColor, expected[i].hasColor) << input << " run " << i;
        // The colour of a run without one is not part of the contract, so it is compared only
        // where a colour is expected.
        if (expected[i].hasColor) {
            EXPECT_EQ(runs[i].style.color, expected[i].color) << input << " run " << i;
        }
    }
}

TEST(RichText, TagsStyleTheirRunsAndNest) {
    const Color red(1, 0, 0, 1), green(0, 1, 0, 1);
    ExpectRuns("plain", {{"plain"}});
    ExpectRuns("", {});
    ExpectRuns("<b>bold</b> rest", {{"bold", true}, {" rest"}});
    ExpectRuns("<color=#FF0000>red <b>both</b></color>!",
               {{"red ", false, 0, true, red}, {"both", true, 0, true, red}, {"!"}});
    ExpectRuns("<size=30>big <color=#00ff00>green</color></size>",
               {{"big ", false, 30}, {"green", false, 30, true, green}});
    ExpectRuns("<b><b>twice</b></b>", {{"twice", true}});
    // A tag pair around nothing gives no run at all, not a run with empty text.
    ExpectRuns("<b></b>", {});
}

TEST(RichText, BrokenTagsAreShownAsWritten) {
    const Color green(0, 1, 0, 1);
    ExpectRuns("<b>never closed", {{"<b>never closed"}});
    ExpectRuns("stray</b> close", {{"stray</b> close"}});
    // Closed out of order: the outer tag stays text, the inner one still counts.
    ExpectRuns("<b><color=#00ff00>x</b></color>", {{"<b>"}, {"x</b>", false, 0, true, green}});
    ExpectRuns("<color=red>x</color>", {{"<color=red>x</color>"}});
    ExpectRuns("<color=#12345>x</color>", {{"<color=#12345>x</color>"}});
    ExpectRuns("<size=0>x</size><size=abc>y</size><size=9999>z</size>",
               {{"<size=0>x</size><size=abc>y</size><size=9999>z</size>"}});
    ExpectRuns("<i>unknown</i>", {{"<i>unknown</i>"}});
    ExpectRuns("a < b > c", {{"a < b > c"}});
    ExpectRuns("<<b>x</b>", {{"<"}, {"x", true}});
    ExpectRuns("<b", {{"<b"}});
    ExpectRuns("x<", {{"x<"}});
}

TEST(RichText, MalformedUtf8PassesThroughUntouched) {
    ExpectRuns("\xff<b>\xc3</b>\xe2\x82", {{"\xff"}, {"\xc3", true}, {"\xe2\x82"}});
    // The length of 10 keeps the zero byte and what follows: a, the zero, three for the opening
    // tag, b and four for the closing tag. Without it the string would end after the a.
    std::string zeros("a\0<b>b</b>", 10);
    ExpectRuns(zeros, {{std::string("a\0", 2)}, {"b", true}});
}

}  // namespace
