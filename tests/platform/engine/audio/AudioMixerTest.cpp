/*
 * Plays short synthetic clips through a mixer and compares the mixed samples with values worked
 * out by hand. A voice moves forward in two ways: Mix renders a block and moves it on, while
 * Advance moves it on without output and takes a tick number, so that voices started in that tick
 * are passed over. The limiter tests mix sines at the device's rate, collect one channel through
 * MixMono and split it into tone and residue with MeasureTone. Owners are told apart by address,
 * so a test that pauses one voice among others gives it its own local int.
 */
#include "platform/engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace engine;

namespace {

// A mono clip of `frames` samples, all `value`, at 100 Hz.
std::shared_ptr<const AudioClip> Constant(float value, int frames) {
    // At 100 Hz the usual 100 frames last one second, so a block of n frames at that rate moves
    // the voice on by n / 100 seconds.
    return std::make_shared<AudioClip>("constant", 1, 100, std::vector<float>(frames, value));
}

const int owner = 0;

constexpr int kDeviceRate = 48000;
constexpr double kTone = 440;

// `seconds` of a full-scale 440 Hz sine, at the device's rate.
std::shared_ptr<const AudioClip> Sine(double seconds, int channels = 1) {
    int frames = static_cast<int>(seconds * kDeviceRate);
    std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<std::size_t>(f) * channels + c] =
                static_cast<float>(std::sin(2 * std::numbers::pi * kTone * f / kDeviceRate));
    return std::make_shared<AudioClip>("sine", channels, kDeviceRate, std::move(samples));
}

// Mixes `seconds` in device-sized blocks, keeping the first channel.
std::vector<float> MixMono(AudioMixer& mixer, double seconds, int channels = 2) {
    constexpr int kBlock = 512;
    std::vector<float> block(kBlock * static_cast<std::size_t>(channels));
    std::vector<float> first;
    // The loop rounds up to whole blocks: 1.5 s is 72000 frames, which takes 141 blocks and
    // returns 72192 samples.
    for (int done = 0; done < seconds * kDeviceRate; done += kBlock) {
        mixer.Mix(block.data(), kBlock, channels, kDeviceRate);
        for (int f = 0; f < kBlock; ++f) first.push_back(block[static_cast<std::size_t>(f) * channels]);
    }
    return first;
}

struct ToneMeasure {
    double amplitude;   // of the 440 Hz part
    double distortion;  // what is left once it is taken out, RMS over the tone's RMS
};

// Measures the tone over a whole number of its periods of `signal` from `from`.
ToneMeasure MeasureTone(const std::vector<float>& signal, std::size_t from, std::size_t frames) {
    // s and c correlate the signal with a sine and a cosine, so the tone is found whatever its
    // phase. A squared sine averages one half over whole periods, hence the factor 2 / frames
    // below; a cut period would spoil both sums. The caller must keep from + frames within the
    // signal.
    double s = 0, c = 0;
    for (std::size_t i = from; i < from + frames; ++i) {
        double phase = 2 * std::numbers::pi * kTone * static_cast<double>(i) / kDeviceRate;
        s += signal[i] * std::sin(phase);
        c += signal[i] * std::cos(phase);
    }
    s *= 2.0 / static_cast<double>(frames);
    c *= 2.0 / static_cast<double>(frames);
    double residual = 0;
    for (std::size_t i = from; i < from + frames; ++i) {
        double phase = 2 * std::numbers::pi * kTone * static_cast<double>(i) / kDeviceRate;
        double rest = signal[i] - s * std::sin(phase) - c * std::cos(phase);
        residual += rest * rest;
    }
    double amplitude = std::hypot(s, c);
    // The amplitude is the divisor, so the signal must contain the tone; dividing it by the root
    // of 2 turns a sine's peak into its RMS.
    return {amplitude, std::sqrt(residual / static_cast<double>(frames)) / (amplitude / std::sqrt(2.0))};
}

float Peak(const std::vector<float>& signal) {
    float peak = 0;
    for (float v : signal) peak = std::max(peak, std::abs(v));
    return peak;
}

TEST(AudioMixerTest, MixScalesByVolumesAndFeedsMonoToEveryChannel) {
    AudioMixer mixer;
    mixer.SetListening(true);
    mixer.SetMasterVolume(0.5f);
    mixer.Start(&owner, Constant(0.8f, 100), VoiceSettings{0.5f, 1.f, 1.f, false}, 0, 0);
    // The -1 fill makes a sample that Mix left untouched fail the comparison; the 20 samples
    // should read 0.8 × 0.5 × 0.5 = 0.2.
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
    // Indices 199 and 200 straddle the end, so an ending one frame early or late fails.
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
    // Tick 7 is the one fresh started in, so it stays at 0, while fast covers 0.25 × 2 = 0.5 s of
    // clip. In tick 8 fresh moves and the paused fast holds.
    mixer.Advance(0.25, 7);
    EXPECT_NEAR(mixer.TimeOf(fresh), 0.0, 1e-9);
    EXPECT_NEAR(mixer.TimeOf(fast), 0.5, 1e-9);
    mixer.SetPaused(&other, true);
    mixer.Advance(0.25, 8);
    EXPECT_NEAR(mixer.TimeOf(fresh), 0.25, 1e-9);
    EXPECT_NEAR(mixer.TimeOf(fast), 0.5, 1e-9);
}

TEST(AudioMixerTest, ManyLoudVoicesStayWithinFullScaleWithoutHarshDistortion) {
    AudioMixer mixer;
    mixer.SetListening(true);
    int owners[4];
    // Four equal sines in phase add up to 3.6 times full scale, and the 2 s clips outlast the 1.5
    // s that are mixed.
    for (int& o : owners) mixer.Start(&o, Sine(2.0), VoiceSettings{0.9f, 1.f, 1.f, false}, 0, 0);
    std::vector<float> out = MixMono(mixer, 1.5);

    EXPECT_LE(Peak(out), 1.f);
    // Settled: one second (440 whole periods) from half a second in.
    ToneMeasure limited = MeasureTone(out, kDeviceRate / 2, kDeviceRate);
    EXPECT_LT(limited.distortion, 0.005);
    // Low distortion alone could be had by turning the mix far down; this asks for a level close
    // to full scale as well.
    EXPECT_GT(limited.amplitude, 0.98);

    // The same sum clipped by the device, measured the same way, for scale.
    std::vector<float> clipped(out.size());
    for (std::size_t i = 0; i < clipped.size(); ++i)
        clipped[i] = std::clamp(3.6f * static_cast<float>(std::sin(2 * std::numbers::pi * kTone * i / kDeviceRate)), -1.f, 1.f);
    // This also proves that the measure responds: had it missed the flattened peaks, the small
    // bound above would mean nothing.
    EXPECT_GT(MeasureTone(clipped, kDeviceRate / 2, kDeviceRate).distortion, 0.3);
}

TEST(AudioMixerTest, LimitedMixComesBackToFullLevelOnceTheLoudVoicesEnd) {
    AudioMixer mixer;
    mixer.SetListening(true);
    int loud[4], quiet = 0;
    for (int& o : loud) mixer.Start(&o, Sine(0.2), VoiceSettings{0.9f, 1.f, 1.f, false}, 0, 0);
    // The quiet voice shares the mix with the loud ones for the first 0.2 s, and at 3 s it
    // outlasts the 2.5 s that are mixed.
    mixer.Start(&quiet, Sine(3.0), VoiceSettings{0.5f, 1.f, 1.f, false}, 0, 0);
    std::vector<float> out = MixMono(mixer, 2.5);
    // The last second, well past the limiter's recovery.
    ToneMeasure after = MeasureTone(out, static_cast<std::size_t>(1.5 * kDeviceRate), kDeviceRate);
    EXPECT_NEAR(after.amplitude, 0.5, 0.001);
    EXPECT_LT(after.distortion, 1e-4);
}

// The mono output is the mean of left and right: 0 and 0.8 give 0.4, and 0.6 twice stays 0.6,
// where a plain sum would give 1.2 and one channel alone would lose a side.
TEST(AudioMixerTest, StereoClipOnAMonoDeviceMixesBothChannels) {
    struct Case {
        const char* name;
        float left, right, expected;
    } cases[] = {
        {"right only", 0.f, 0.8f, 0.4f},
        {"left only", 0.8f, 0.f, 0.4f},
        {"both alike", 0.6f, 0.6f, 0.6f},
        {"opposite", 0.5f, -0.5f, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> samples;
        for (int f = 0; f < 100; ++f) samples.insert(samples.end(), {c.left, c.right});
        AudioMixer mixer;
        mixer.SetListening(true);
        mixer.Start(&owner, std::make_shared<AudioClip>("stereo", 2, 100, samples), VoiceSettings{}, 0, 0);
        std::vector<float> out(20, -1.f);
        mixer.Mix(out.data(), 20, 1, 100);
        for (float v : out) EXPECT_FLOAT_EQ(v, c.expected);
    }
}

TEST(AudioMixerTest, NotANumberInClipsOrSettingsNeverReachesTheDevice) {
    const float nan = std::nanf("");
    std::vector<float> samples(100, 0.5f);
    samples[10] = nan;
    samples[11] = INFINITY;
    samples[12] = -INFINITY;
    auto damaged = std::make_shared<const AudioClip>("damaged", 1, 100, samples);
    AudioMixer mixer;
    mixer.SetListening(true);
    mixer.SetMasterVolume(nan);
    EXPECT_EQ(mixer.masterVolume(), 0.f);
    // Back to 1, since at volume 0 the output would be silent and the checks at the end would pass
    // without testing the clips.
    mixer.SetMasterVolume(1.f);
    int a = 0, b = 0, c = 0, d = 0;
    mixer.Start(&a, damaged, VoiceSettings{}, 0, 0);
    mixer.Start(&b, Constant(0.25f, 100), VoiceSettings{nan, 1.f, nan, true}, nan, 0);
    VoiceId seeked = mixer.Start(&c, Constant(0.25f, 100), VoiceSettings{1.f, INFINITY, 1.f, true}, INFINITY, 0);
    mixer.Seek(seeked, nan);
    VoiceId scaled = mixer.Start(&d, Constant(0.25f, 100), VoiceSettings{1.f, nan, 1.f, true}, 0, 0);
    mixer.SetPitch(&d, nan);
    // The voices started in tick 0, so tick 1 does not pass over them and the NaN step reaches
    // their positions.
    mixer.Advance(nan, 1);
    EXPECT_EQ(mixer.TimeOf(seeked), 0.0);
    EXPECT_EQ(mixer.TimeOf(scaled), 0.0);
    std::vector<float> out(400);
    mixer.Mix(out.data(), 200, 2, 100);
    for (float v : out) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_LE(std::abs(v), 1.f);
    }
}

}  // namespace

namespace {

// A stream that plays a constant and counts what it was asked for.
class ConstantStream : public engine::AudioStream {
public:
    // Counted in frames, so ten stereo frames add 10 and not 20.
    int framesRead = 0;
    double skipped = 0;
    void Read(float* out, int frames, int channels, int) override {
        for (int i = 0; i < frames * channels; ++i) out[i] = 0.5f;
        framesRead += frames;
    }
    void Skip(double seconds) override { skipped += seconds; }
};

// Unlike a clip, the stream voice reports time 0 and outlives an advance of 100 s, so Stop is what
// ends it here.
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
    // A paused stream is not read, so it does not run ahead of what is heard.
    EXPECT_EQ(stream->framesRead, 10);
    mixer.Stop(id);
    EXPECT_FALSE(mixer.IsSounding(id));
}

}  // namespace
