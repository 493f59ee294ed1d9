#include "platform/engine/ui/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace engine;

TEST(Utf8, WellFormedSequencesAreOneCharacterAndEveryMalformedByteIsOneOfItsOwn) {
    struct Case {
        std::string text;
        int chars;
        std::size_t lastStart;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 3, 2},
        {"a\xC3\xA9", 2, 1},                  // e-acute
        {"\xE2\x82\xAC" "x", 2, 3},           // euro sign, x
        {"\xF0\x9F\x90\xB3", 1, 0},           // a whale
        {"a\xE2" "bc", 4, 3},                 // a three-byte lead cut short swallows nothing
        {"\xC3", 1, 0},                       // a lead at the end
        {"a\x80\x80", 3, 2},                  // lone continuation bytes
        {"\xC0\xAF", 2, 1},                   // an overlong lead is malformed
        {"\xF8\x88\x80\x80\x80", 5, 4},       // no five-byte sequences
        {"\xF0\x9F\x90", 3, 2},               // a four-byte sequence cut short
        {"\xC3\xA9\xA9", 2, 2},               // one continuation byte too many
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::CountChars(c.text), c.chars) << testing::PrintToString(c.text);
        EXPECT_EQ(Utf8::LastCharStart(c.text), c.lastStart) << testing::PrintToString(c.text);
    }
}

}  // namespace
