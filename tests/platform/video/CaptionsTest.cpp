/*
 * Feeds caption text to the parser and asks which words show at a given time, then looks captions
 * up by a video's path. Damaged cues are dropped one by one, while text without the WEBVTT header
 * gives no captions at all.
 */
#include "platform/video.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

namespace {

using video::Captions;

TEST(CaptionsTest, Parse_ReadsCuesAndSkipsWhatIsNotOne) {
    Captions c = Captions::Parse(
        "\xEF\xBB\xBFWEBVTT - a title\r\n\r\n"
        "NOTE a comment\r\nspanning lines\r\n\r\n"
        "intro\r\n00:00.500 --> 00:02.000 align:start\r\n<v Guide>Humpback <b>whales</b></v>\r\nsing\r\n\r\n"
        "01:00:01.000 --> 01:00:03.250\r\nAn hour in\r\n\r\n"
        "00:05.000 --> 00:04.000\r\nends before it starts\r\n\r\n"
        "00:xx.000 --> 00:09.000\r\nnot a time\r\n\r\n"
        "00:01.500 --> 00:03.000\r\noverlaps\r\n");
    // Three of the five timed blocks survive: the one ending before it starts and the one with an
    // unreadable time are dropped. Cues keep file order, so the hour-long offset, 3600 s + 1 s =
    // 3601000 ms, stays ahead of the later 1.5 s cue.
    ASSERT_EQ(c.cues().size(), 3u);
    EXPECT_EQ(c.cues()[0].text, "Humpback whales\nsing");
    EXPECT_EQ(c.cues()[0].startMs, 500.f);
    EXPECT_EQ(c.cues()[1].startMs, 3601000.f);
    EXPECT_EQ(c.cues()[1].endMs, 3603250.f);

    struct Case {
        float ms;
        const char* text;
    };
    // A cue includes its start and excludes its end: at 2000 ms the first is gone and only the
    // overlapping one remains.
    const Case cases[] = {{0.f, ""},
                          {500.f, "Humpback whales\nsing"},
                          {1700.f, "Humpback whales\nsing\noverlaps"},
                          {2000.f, "overlaps"},
                          {3601500.f, "An hour in"},
                          {std::numeric_limits<float>::quiet_NaN(), ""}};
    for (const Case& k : cases) EXPECT_EQ(c.TextAt(k.ms), k.text) << k.ms;
}

TEST(CaptionsTest, Parse_RefusesTextThatIsNotWebVtt) {
    for (const char* text : {"", "1\n00:00:01,000 --> 00:00:02,000\nan srt file\n", "\xff\xfe\x00garbage"})
        EXPECT_TRUE(Captions::Parse(text).empty());
}

TEST(CaptionsTest, LoadBeside_TakesTheFileWithTheVideosNameAndVtt) {
    std::string folder = testing::TempDir();
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is loaded.
    std::ofstream(folder + "/clip.vtt") << "WEBVTT\n\n00:00.000 --> 00:01.000\nhello\n";
    EXPECT_EQ(Captions::LoadBeside(folder + "/clip.mp4").TextAt(10.f), "hello");
    EXPECT_TRUE(Captions::LoadBeside(folder + "/other.mp4").empty());
}

}  // namespace
