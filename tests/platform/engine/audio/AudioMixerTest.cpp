#include "platform/engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// A mono clip of `frames` samples, all `value`, at 100 Hz.
std::shared_ptr<const AudioClip> Constant(float value, int frames) {
    return std::make_shared<AudioClip>("constant", 1, 100, std::vector<float>(frames, value));
}

const int owner = 0;

TEST(AudioMixerTest, MixScalesByVolumesAndFeedsMonoToEveryChannel) {
    AudioMixer mixer;
    mixer.SetListening(true);
    mixer.SetMasterVolume(0.5f);
    mixer.Start(&owner, Constant(0.8f, 100), VoiceSettings{0.5f, 1.f, 1.f, false}, 0, 0);
    std::vector<float> out(2 * 10, -1.f);
    mixer.Mix(out.data(), 10, 2, 100);
    for (float s : out) EXPECT_FLOAT_EQ(s, 0.8f * 0.5f * 0.5f);
}

TEST(AudioMixerTest, MixWithoutListenerIsSilentButStillAdvances) {
    AudioMixer mixer;
    VoiceId id = mixer.Start(&owner, Constant(0.8f, 100), VoiceSettings{}, 0, 0);
    std::vector<float> out(50, -1.f);
    mixer.Mix(out.data(), 50, 1, 100);
    for (float s : out) EXPECT_EQ(s, 0.f);
    EXPECT_NEAR(mixer.TimeOf(id), 0.5, 1e-9);
}

TEST(AudioMixerTest, MixEndsVoiceAtClipEndAndResamplesToDeviceRate) {
    AudioMixer mixer;
    mixer.SetListening(true);
    // 100 Hz clip of 1 s into a 200 Hz device: 200 output frames of sound, then silence.
    VoiceId id = mixer.Start(&owner, Constant(1.f, 100), VoiceSettings{}, 0, 0);
    std::vector<float> out(250);
    mixer.Mix(out.data(), 250, 1, 200);
    EXPECT_FLOAT_EQ(out[199], 1.f);
    EXPECT_FLOAT_EQ(out[200], 0.f);
    EXPECT_FALSE(mixer.IsSounding(id));
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST(AudioMixerTest, AdvanceSkipsVoicesStartedInThatTickAndHonoursPitchAndPause) {
    AudioMixer mixer;
    VoiceId fresh = mixer.Start(&owner, Constant(1.f, 100), VoiceSettings{}, 0, 7);
    int other = 0;
    VoiceId fast = mixer.Start(&other, Constant(1.f, 100), VoiceSettings{1.f, 1.f, 2.f, false}, 0, 6);
    mixer.Advance(0.25, 7);
    EXPECT_NEAR(mixer.TimeOf(fresh), 0.0, 1e-9);
    EXPECT_NEAR(mixer.TimeOf(fast), 0.5, 1e-9);
    mixer.SetPaused(&other, true);
    mixer.Advance(0.25, 8);
    EXPECT_NEAR(mixer.TimeOf(fresh), 0.25, 1e-9);
    EXPECT_NEAR(mixer.TimeOf(fast), 0.5, 1e-9);
}

}  // namespace

namespace {

// A stream that plays a constant and counts what it was asked for.
class ConstantStream : public engine::AudioStream {
public:
    int framesRead = 0;
    double skipped = 0;
    void Read(float* out, int frames, int channels, int) override {
        for (int i = 0; i < frames * channels; ++i) out[i] = 0.5f;
        framesRead += frames;
    }
    void Skip(double seconds) override { skipped += seconds; }
};

TEST(AudioMixerTest, StreamVoices_AreReadWhenMixedSkippedWhenAdvancedAndSoundUntilStopped) {
    engine::AudioMixer mixer;
    mixer.SetListening(true);
    auto stream = std::make_shared<ConstantStream>();
    int streamOwner = 0;
    engine::VoiceId id = mixer.StartStream(&streamOwner, stream, engine::VoiceSettings{0.5f, 1.f, 1.f, false}, 3);
    mixer.Start(&streamOwner, Constant(0.2f, 100), engine::VoiceSettings{}, 0, 0);
    std::vector<float> out(20);
    mixer.Mix(out.data(), 10, 2, 100);
    EXPECT_FLOAT_EQ(out[0], 0.5f * 0.5f + 0.2f);
    EXPECT_EQ(stream->framesRead, 10);
    mixer.Advance(0.25, 3);  // started in tick 3: waits
    mixer.Advance(0.25, 4);
    EXPECT_DOUBLE_EQ(stream->skipped, 0.25);
    EXPECT_EQ(mixer.TimeOf(id), 0.0);
    mixer.Advance(100.0, 5);
    EXPECT_TRUE(mixer.IsSounding(id));
    mixer.SetPaused(&streamOwner, true);
    mixer.Mix(out.data(), 10, 2, 100);
    EXPECT_EQ(stream->framesRead, 10);
    mixer.Stop(id);
    EXPECT_FALSE(mixer.IsSounding(id));
}

}  // namespace
