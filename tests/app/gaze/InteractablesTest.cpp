// Gaze buttons without a dwell: entry sounds, scale tweens, animator triggers, rotation by gaze.
#include "app/gaze/AnimationFocusButton.h"
#include "app/gaze/InteractableGaze.h"
#include "app/gaze/InteractableSound.h"
#include "app/gaze/MenuSoundManager.h"
#include "app/gaze/ReticleLoader.h"
#include "app/gaze/RotationGazeController.h"
#include "platform/engine/animation/AnimatorControllerBuilder.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/ui/Canvas.h"
#include "tests/app/gaze/GazeFixture.h"

namespace {

using app_test::GazeFixture;

// A one-channel clip of zeros in which only the length matters: 0.5 s at 8000 samples a second is
// 4000 samples.
std::shared_ptr<engine::AudioClip> Silence(float seconds) {
    constexpr int kRate = 8000;
    return std::make_shared<engine::AudioClip>("silence", 1, kRate,
                                               std::vector<float>(static_cast<std::size_t>(seconds * kRate)));
}

class Interactables : public GazeFixture {
protected:
    void SetUp() override {
        GazeFixture::SetUp();
        engine::SceneObject::Create("Listener")->AddComponent<engine::AudioListener>();
        sounds_ = engine::SceneObject::Create("MenuSoundManager")->AddComponent<app::MenuSoundManager>();
    }
    // Makes a sound with a source of its own and no collider, so it plays only when a test or a
    // gaze button asks it to.
    app::InteractableSound* Sound(float seconds) {
        auto* s = engine::SceneObject::Create("Sound")->AddComponent<app::InteractableSound>();
        s->soundSource = s->sceneObject()->AddComponent<engine::AudioSource>();
        s->entrySound = Silence(seconds);
        return s;
    }
    app::MenuSoundManager* sounds_ = nullptr;
};

// The shared manager lets two entry sounds play at a time. The first lasts 0.5 s and the others 2
// s, so after 0.75 s exactly one slot can be free.
TEST_F(Interactables, EntrySound_ThirdIsRefusedWhileTwoPlayAndAFinishedOneFreesItsSlot) {
    auto* a = Sound(0.5f);
    auto* b = Sound(2.f);
    auto* c = Sound(2.f);
    a->PlayEntryAudio();
    b->PlayEntryAudio();
    c->PlayEntryAudio();
    EXPECT_TRUE(a->IsSoundPlaying());
    EXPECT_TRUE(b->IsSoundPlaying());
    EXPECT_FALSE(c->IsSoundPlaying());
    Frames(6);  // a has finished
    EXPECT_FALSE(a->IsSoundPlaying());
    EXPECT_EQ(sounds_->openSoundsList.size(), 2u);  // dropped at the next check only
    c->PlayEntryAudio();
    EXPECT_TRUE(c->IsSoundPlaying());
    // Still two: the finished sound left the list during this request and the new one took its
    // place.
    EXPECT_EQ(sounds_->openSoundsList.size(), 2u);
}

TEST_F(Interactables, InteractableGaze_GrowsWithItsSoundOnFocusAndShrinksOnFocusEnd) {
    engine::SceneObject* o = Box(3, "Shell");
    // Box returns an active object. Switching it off first lets the tweener and the gaze button
    // get their values and references before they wake.
    o->SetActive(false);
    auto* scale = o->AddComponent<app::ScaleTweener>();
    scale->from = engine::Vector3(1);
    scale->to = engine::Vector3(2);
    scale->duration = 0.25f;
    auto* gaze = o->AddComponent<app::InteractableGaze>();
    gaze->tweener = scale;
    gaze->interactableSound = Sound(1.f);
    o->SetActive(true);
    // One frame starts the focus and the rest outlast the 0.25 s tween, while the 1 s sound is
    // still playing.
    Frames(4);
    EXPECT_NEAR(o->transform().localScale().x, 2.f, 1e-4f);
    EXPECT_TRUE(gaze->interactableSound->IsSoundPlaying());
    LookAway();
    Frames(4);
    EXPECT_NEAR(o->transform().localScale().x, 1.f, 1e-4f);
}

// No transition leads back to "Button Idle Off", so ResetButton has to put the animator there
// directly. The state is read with no frame in between, so the change must be immediate.
TEST_F(Interactables, AnimationFocusButton_TurnsOnWhileFocusedOffAfterAndResetsToIdleOff) {
    engine::SceneObject* o = Box(3, "Lamp");
    auto* animator = o->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorControllerBuilder()
                                .Trigger("Turn On")
                                .Trigger("Turn Off")
                                .State("Button Idle Off", 1.f, true)
                                .State("On", 1.f, true)
                                .State("Off", 1.f, true)
                                .Transition("Button Idle Off", "On").When("Turn On")
                                .Transition("On", "Off").When("Turn Off")
                                .Transition("Off", "On").When("Turn On")
                                .Build("lamp"));
    auto* button = o->AddComponent<app::AnimationFocusButton>();
    button->anim = animator;
    Frames(2);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("On"));
    LookAway();
    Frames(2);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Off"));
    button->ResetButton();
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Button Idle Off"));
}

TEST_F(Interactables, ReticleLoader_HidesItsCanvasOnlyAtExactlyZeroWhenAsked) {
    engine::SceneObject* ring = engine::SceneObject::Create("Ring");
    ring->AddComponent<engine::Canvas>();
    auto* loader = ring->AddComponent<app::ReticleLoader>();
    loader->canvas = ring;
    loader->UpdateReticleLoad(0.5f);  // no image: nothing
    EXPECT_TRUE(ring->activeSelf());
    loader->loadingImage = ring->AddComponent<engine::Image>();
    struct Case {
        bool disable;
        float p;
        bool active;
    } cases[] = {{true, 0.f, false}, {true, 0.01f, true}, {false, 0.f, true}, {true, 1.f, true}};
    // The cases share one ring and build on each other. The first hides it, so the second also
    // proves that 0.01 shows it again, and the third that 0 leaves it visible when hiding is not
    // asked for.
    for (const Case& c : cases) {
        loader->disableCanvas = c.disable;
        loader->UpdateReticleLoad(c.p);
        EXPECT_EQ(ring->activeSelf(), c.active) << c.disable << " " << c.p;
        EXPECT_FLOAT_EQ(loader->loadingImage->fillAmount(), c.p);
    }
}

TEST_F(Interactables, RotationGaze_MarkerFollowsTheHitAndTheObjectTurnsTowardsTheLookedSide) {
    camera_->sceneObject()->SetTag("MainCamera");
    engine::SceneObject* globe = engine::SceneObject::Create("Globe");
    globe->transform().SetPosition({0, 0, 10});
    engine::SceneObject* surface = Box(5, "Surface");
    // Moved to the right of the view axis, so that a hit on it has a side. A yaw of 12 degrees
    // meets its front face at z = 4.5 and x of about 0.96.
    surface->transform().SetPosition({1, 0, 5});
    auto* rotation = surface->AddComponent<app::RotationGazeController>();
    rotation->rotationObject = globe;
    rotation->reticle = engine::SceneObject::CreateInactive("Marker");
    camera_->transform().SetRotation(engine::Math::Euler(0, 12, 0));
    Frames(2);
    ASSERT_TRUE(rotation->reticle->activeSelf());
    EXPECT_NEAR(rotation->reticle->transform().position().z, 4.5f, 1e-3f);
    // Looking to the right of the globe's centre turns it by a positive yaw. Only the direction is
    // checked, as the amount depends on speed and frame time.
    EXPECT_GT(globe->transform().eulerAngles().y, 0.f);
    LookAway();
    Frames(1);
    EXPECT_FALSE(rotation->reticle->activeSelf());
}

}  // namespace
