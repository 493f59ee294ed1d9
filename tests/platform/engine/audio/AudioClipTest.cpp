/*
 * Tests loading of sound files into float samples, from generated sines in several formats to
 * files that hold no usable sound. A failed load still returns a clip, but an empty one, and the
 * reason goes to the log. Sounds can also be loaded by name from the resources, with the same
 * outcome for a missing name.
 */
#include "platform/engine/audio/AudioClip.h"

#include "tests/platform/engine/audio/GeneratedSound.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <cmath>
#include <fstream>

using namespace engine;
using testing_support::GenerateSine;

namespace {

class AudioClipTest : public testing_support::EngineTest {};

// The options ask for the channel count and rate that the decoded clip must then report, so change
// them together with the two numbers.
struct EncodedSine {
    const char* file;
    const char* options;
    int channels;
    int frequency;
};

TEST_F(AudioClipTest, DecodesOneSecondSineIntoFloatSamplesOfItsFormat) {
    const EncodedSine cases[] = {
        {"mono.wav", "-ac 1 -ar 48000", 1, 48000},
        {"stereo.m4a", "-ac 2 -ar 44100 -c:a aac", 2, 44100},
        {"stereo.mp3", "-ac 2 -ar 22050", 2, 22050},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string file = data_ / c.file;
        ASSERT_TRUE(GenerateSine(file, 1.f, c.options));
        auto clip = AudioClip::Load(file);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_NEAR(clip->length(), 1.f, 0.06f);  // compressed formats pad a little
        // A frame holds one sample per channel, so one second of stereo at 44100 Hz is about 88200
        // samples.
        EXPECT_EQ(clip->samples().size(), static_cast<std::size_t>(clip->frameCount()) * c.channels);
        float peak = 0;
        for (float s : clip->samples()) peak = std::max(peak, std::fabs(s));
        // The lower bound rules out silence. The upper one leaves a little room above 1, since
        // lossy compression can overshoot the original peak.
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.01f);
    }
}

TEST_F(AudioClipTest, MissingOrUndecodableFileGivesEmptyClipAndErrorNamingIt) {
    std::string garbage = data_ / "garbage.mp3";
    std::ofstream(garbage) << "this is not audio at all, just some text standing in a file";
    std::string video = data_ / "silent.mp4";
    // Makes a valid video without an audio stream, so the file opens but has nothing to decode as
    // sound. The ffmpeg command must be available on the machine.
    ASSERT_EQ(std::system(("ffmpeg -nostdin -loglevel error -y -f lavfi -i color=c=black:s=32x32:d=0.2 -an '" +
                           video + "'").c_str()),
              0);
    for (const std::string& file : {data_ / "missing.wav", garbage, video}) {
        SCOPED_TRACE(file);
        LogCapture log;
        auto clip = AudioClip::Load(file);
        // The clip is never null here, so a caller can ask for its length or channels without a
        // check and gets 0.
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->empty());
        EXPECT_EQ(clip->length(), 0.f);
        EXPECT_EQ(clip->channels(), 0);
        EXPECT_TRUE(log.Contains(LogLevel::Error, file));
    }
}

TEST_F(AudioClipTest, SoundsAreFoundByNameAmongTheGeneratedOnesAndAMissingNameIsNamedInTheError) {
    // A name may include a subfolder. It is looked up below Sounds with .wav added, as the path in
    // the error for the missing one shows.
    EXPECT_GT(Resources::LoadSound("Click")->length(), 0.f);
    EXPECT_GT(Resources::LoadSound("Hotspots/Shark_Eye")->length(), 0.f);
    LogCapture log;
    EXPECT_TRUE(Resources::LoadSound("NoSuchSound")->empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sounds/NoSuchSound.wav"));
}

}  // namespace
