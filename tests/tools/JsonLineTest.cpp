// JSON lines that stay whole whatever bytes a text holds.
#include "tools/JsonLine.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

TEST(JsonLine, EscapesEachByteThatIsNotPartOfAWellFormedUtf8Character) {
    struct Case {
        const char* name;
        std::string text;
        std::string json;
    };
    // Some literals are split because a following b or f would be read as one more hex digit.
    const Case cases[] = {
        {"ascii", "clip.mp4", R"("clip.mp4")"},
        {"two- and four-byte characters", "r\xc3\xa9" "f \xf0\x9f\x90\x8b", "\"r\xc3\xa9" "f \xf0\x9f\x90\x8b\""},
        {"stray byte", "a\xff" "b", R"("a\udcffb")"},
        {"overlong slash", "\xc0\xaf", R"("\udcc0\udcaf")"},
        {"encoded surrogate", "\xed\xa0\x80", R"("\udced\udca0\udc80")"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", R"("\udcf4\udc90\udc80\udc80")"},
        {"cut short at the end", "x\xe2\x82", R"("x\udce2\udc82")"},
        {"quotes, backslashes and controls", "a\"b\\c\n\t\x01", R"("a\"b\\c\n\t\u0001")"},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonLine(engine::Json(c.text)), c.json) << c.name;
}

// The text is parsed first, so two writings of the same value are compared, whatever the spacing
// and escapes of the source.
TEST(JsonLine, WritesValidValuesAsTheJsonLibraryDoes) {
    engine::Json value = engine::Json::parse(R"({"b":[1,-2.5,true,null],"a":{"\u00e9":"x\u0007"},"n":"line\nbreak"})");
    EXPECT_EQ(JsonLine(value), value.dump());
}

}  // namespace
}  // namespace tools
