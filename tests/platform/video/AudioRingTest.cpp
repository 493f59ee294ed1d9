/*
 * Checks the sound ring against a media clock using sound whose samples are their own frame
 * numbers, so the value read back tells exactly which frame came out. Each test pushes sound at a
 * time, syncs to a clock and reads, because it is the sync that decides between dropping, playing
 * and silence.
 */
#include "platform/video/AudioRing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using video::AudioRing;

// `seconds` of stereo sound whose left sample counts the frames from 0.
std::vector<float> Counting(double seconds) {
    // Truncates to whole frames before doubling, so the sample count stays even.
    std::vector<float> s(static_cast<std::size_t>(seconds * AudioRing::kRate) * 2);
    for (std::size_t i = 0; i < s.size() / 2; ++i) s[2 * i] = s[2 * i + 1] = static_cast<float>(i);
    return s;
}

TEST(AudioRingTest, KeepsToTheClock_DroppingLateSoundAndHoldingEarlySound) {
    struct Case {
        const char* what;
        double pushedAt, clock;
        float firstSample;  // -1: silence
    };
    const Case cases[] = {
        {"on time", 1.0, 1.0, 0.f},
        {"within the tolerance", 1.0, 1.05, 0.f},
        {"late: dropped up to the clock", 1.0, 1.5, 0.5f * AudioRing::kRate},
        {"early: silence until the clock reaches it", 2.0, 1.0, -1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioRing ring(2.0);
        auto sound = Counting(1.0);
        ring.Push(sound.data(), AudioRing::kRate, c.pushedAt);
        ring.SyncTo(c.clock);
        // The -7 fill proves that early sound is written as zeros and not just left unwritten.
        float out[4] = {-7, -7, -7, -7};
        ring.Read(out, 2, 2, AudioRing::kRate);
        EXPECT_EQ(out[0], c.firstSample < 0 ? 0.f : c.firstSample);
        EXPECT_EQ(out[1], out[0]);
    }
}

TEST(AudioRingTest, Overflow_DropsTheOldestAndSkipMovesOnWithoutSound) {
    AudioRing ring(0.5);
    auto sound = Counting(0.75);
    ring.Push(sound.data(), static_cast<int>(sound.size() / 2), 0.0);
    EXPECT_EQ(ring.FreeFrames(), 0);
    // 0.75 s into a 0.5 s ring loses the first 0.25 s, so the head moves from 0 to 0.25.
    EXPECT_NEAR(ring.HeadTime(), 0.25, 1e-9);
    ring.SyncTo(0.25);
    ring.Skip(0.125);
    EXPECT_NEAR(ring.HeadTime(), 0.375, 1e-9);
    ring.SyncTo(0.375);
    float out[2];
    ring.Read(out, 1, 2, AudioRing::kRate);
    EXPECT_EQ(out[0], 0.375f * AudioRing::kRate);
    ring.Clear();
    // A negative head time marks an empty ring.
    EXPECT_LT(ring.HeadTime(), 0);
}

}  // namespace
