/*
 * Plays a one-second tone through sources in a running scene and checks position and playing state
 * as the engine clock moves. The fixture builds the clip and a listener, MakeSource supplies a
 * configured source, and Advance or Step then moves engine time on. Results are read from the
 * source itself and from the shared mixer's voice count, which also covers one-shots that the
 * source does not report as playing.
 */
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"

#include "tests/support/EngineTest.h"

#include <cmath>
#include <numbers>
#include <vector>

using namespace engine;

namespace {

// One second of a 440 Hz mono tone at 48 kHz. Decoding has its own tests; sources only need
// a clip of a known length.
std::shared_ptr<AudioClip> OneSecondTone() {
    constexpr int kRate = 48000;
    std::vector<float> samples(kRate);
    for (int i = 0; i < kRate; ++i)
        samples[static_cast<std::size_t>(i)] =
            0.5f * std::sin(2.f * std::numbers::pi_v<float> * 440.f * static_cast<float>(i) / kRate);
    return std::make_shared<AudioClip>("tone", 1, kRate, std::move(samples));
}

class AudioSourceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        clip_ = OneSecondTone();
        // The expected times below rest on this length, so a wrong one stops the test here.
        ASSERT_NEAR(clip_->length(), 1.f, 1e-4f);
        SceneObject* listener = SceneObject::Create("listener");
        listener->AddComponent<AudioListener>();
    }
    AudioSource* MakeSource(bool playOnCreate = false) {
        // The clip and the flag are set inside the callback so that they are in place when the new
        // component decides whether to play on creation.
        return SceneObject::Create("speaker")->AddConfigured<AudioSource>([&](AudioSource& s) {
            s.SetClip(clip_);
            s.playOnCreate = playOnCreate;
        });
    }
    int voices() { return AudioSystem::Get().mixer().voiceCount(); }

    std::shared_ptr<AudioClip> clip_;
};

TEST_F(AudioSourceTest, OneSecondClipStopsPlayingAfterOneSecondOfEngineTime) {
    AudioSource* source = MakeSource();
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Advance(0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    // 0.5 + 0.49 leaves the clip 0.01 s short of its end; 0.02 more carries it past.
    Advance(0.49f);
    EXPECT_TRUE(source->isPlaying());
    Advance(0.02f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
    EXPECT_EQ(voices(), 0);
}

// Plays its source from inside a frame's updates.
class PlayOnFirstFrame : public Component {
public:
    void OnFirstFrame() override { GetComponent<AudioSource>()->Play(); }
};

TEST_F(AudioSourceTest, ClipStartedDuringAFrameCountsFromTheNextFrame) {
    AudioSource* source = MakeSource();
    source->sceneObject()->AddComponent<PlayOnFirstFrame>();
    Step();  // plays here, has not sounded yet
    EXPECT_NEAR(source->time(), 0.f, 1e-6f);
    // Steps last 1/60 s, so 59 of them bring the clip to 59/60 s and the next one ends it. Had the
    // frame that called Play counted, the clip would already be over here.
    Advance(1.f - 1.f / 60.f);
    EXPECT_TRUE(source->isPlaying());
    Step();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndKeepsPlaying) {
    AudioSource* source = MakeSource();
    source->SetLoop(true);
    source->Play();
    Advance(1.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-3f);
    // Turning the loop off reaches the playing voice: 0.25 + 0.76 = 1.01 s runs past the end
    // instead of wrapping again.
    source->SetLoop(false);
    Advance(0.76f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTimePlayResumesStopRewinds) {
    AudioSource* source = MakeSource();
    source->Play();
    Advance(0.3f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Two seconds is longer than the clip, so a pause that let time through would have ended it.
    Advance(2.f);
    EXPECT_NEAR(source->time(), 0.3f, 1e-3f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Advance(0.2f);
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
}

TEST_F(AudioSourceTest, SetTimeBeforePlayStartsThereAndPitchChangesRate) {
    AudioSource* source = MakeSource();
    source->SetTime(0.5f);
    source->SetPitch(2.f);
    source->Play();
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    // At pitch 2, 0.2 s covers 0.4 s of clip, from 0.5 to 0.9; another 0.06 s would reach 1.02,
    // past the end.
    Advance(0.2f);
    EXPECT_NEAR(source->time(), 0.9f, 1e-3f);
    Advance(0.06f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAndStopWithTheSource) {
    AudioSource* source = MakeSource();
    source->PlayOneShot(clip_, 0.5f);
    source->PlayOneShot(clip_);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(voices(), 2);
    Advance(1.02f);
    EXPECT_EQ(voices(), 0);
    source->Play();
    source->PlayOneShot(clip_);
    // Stop ends the one-shot along with the clip, though isPlaying reports the clip alone.
    source->Stop();
    EXPECT_EQ(voices(), 0);
}

TEST_F(AudioSourceTest, PlayOnCreatePlaysOnEveryEnableAndDisablingStops) {
    AudioSource* source = MakeSource(/*playOnCreate=*/true);
    EXPECT_TRUE(source->isPlaying());
    // Playing half the clip first lets the final check tell a restart at 0 from a resume at 0.5.
    Advance(0.5f);
    source->sceneObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(voices(), 0);
    source->sceneObject()->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.f, 1e-6f);
}

TEST_F(AudioSourceTest, DisabledSourceRefusesToPlayWithWarning) {
    AudioSource* source = MakeSource();
    source->SetEnabled(false);
    LogCapture log;
    source->Play();
    source->PlayOneShot(clip_);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(voices(), 0);
    // One warning for each refused call.
    EXPECT_EQ(log.Count("cannot play"), 2);
}

TEST_F(AudioSourceTest, EmptyClipPlaysNothing) {
    LogCapture log;
    AudioSource* source = MakeSource();
    source->SetClip(AudioClip::Load(data_ / "missing.ogg"));
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    Advance(0.1f);
    EXPECT_EQ(source->time(), 0.f);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsThePlayingOne) {
    AudioSource* source = MakeSource();
    source->Play();
    Advance(0.2f);
    // Assigning the very same clip counts as a change too.
    source->SetClip(clip_);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
}

}  // namespace
