/*
 * Fades an audio source from full volume to silence over four quarter-second frames, then plays
 * again with the target already reached.
 */
#include "app/tween/AudioVolumeTweener.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.25f;

class AudioVolumeTweenerTest : public testing_support::EngineTest {};

TEST_F(AudioVolumeTweenerTest, FadesTheSourceVolumeAndStopsAtOnceWhenAlreadySilent) {
    SceneObject* object = SceneObject::Create("music");
    auto* source = object->AddComponent<AudioSource>();
    auto* fade = object->AddConfigured<app::AudioVolumeTweener>([&](app::AudioVolumeTweener& t) {
        t.from = 1;
        t.to = 0;
        t.source = source;
    });
    Step(kFrame);
    fade->PlayForward();
    Steps(2, kFrame);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    Steps(2, kFrame);
    EXPECT_EQ(source->volume(), 0.f);

    fade->PlayForward();
    // The volume already equals the target, so this play ends inside the call and leaves the
    // volume at 0 rather than starting from 1.
    EXPECT_FALSE(fade->isPlaying());
    EXPECT_EQ(source->volume(), 0.f);
}

}  // namespace
