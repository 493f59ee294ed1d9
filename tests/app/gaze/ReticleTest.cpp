// The reticle: its fades, its states and the video experience's gaze check, and the globe
// read-out.
#include "app/gaze/ReticleLatLong.h"
#include "app/gaze/VRReticle.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/tween.h"
#include "tests/app/camera/CameraRigFixture.h"

namespace {

using app::ExperienceControlType;
using app::ReticleUI;
using app::VRReticle;
using State = VRReticle::ReticleExperienceState;

// Runs a real camera rig with one visual per control type under a shared root. Frames last 0.05 s,
// so a 0.2 s fade takes four.
class Reticle : public app_test::CameraRigFixture {
protected:
    static constexpr float kDt = 0.05f;

    void SetUp() override {
        CameraRigFixture::SetUp();
        MakeRig();
        root_ = engine::SceneObject::Create("Reticle");
        root_->AddComponent<engine::Canvas>();
        // Created inactive so that the root and the visuals are set before it wakes. The rig's
        // camera is set up only after it is active, so that it hears the announcement.
        reticle_ = engine::SceneObject::CreateInactive("VRReticle")->AddComponent<VRReticle>();
        reticle_->parentReticleGO = root_;
        reticle_->reticles = {Visual("Phone"), Visual("Goggles")};
        reticle_->sceneObject()->SetActive(true);
        rig_->SetupCamera(false, false);
    }
    ReticleUI Visual(const std::string& name) {
        engine::SceneObject* o = engine::SceneObject::Create(name, &root_->transform());
        ReticleUI visual;
        visual.reticleGroup = o->AddComponent<engine::InterfaceGroup>();
        visual.reticleImage = o->AddComponent<engine::Image>();
        return visual;
    }
    // The control type is the index into the list, so SetUp must add the visuals in the order of
    // the enum, Phone before Goggles.
    float Alpha(ExperienceControlType type) const {
        return reticle_->reticles[static_cast<std::size_t>(type)].reticleGroup->alpha();
    }
    void Frames(int n) { Steps(n, kDt); }
    // A bare collider with no gaze button on it: the video check needs only something to hit.
    engine::SceneObject* Control(float distance) {
        engine::SceneObject* o = engine::SceneObject::Create("Control");
        o->transform().SetPosition({0, 0, distance});
        o->AddComponent<engine::BoxCollider>();
        return o;
    }
    void Turn(float yaw) { normal_->transform().SetRotation(engine::Math::Euler(0, yaw, 0)); }

    engine::SceneObject* root_ = nullptr;
    VRReticle* reticle_ = nullptr;
};

// Fading in always begins at 0, even from a half-visible state. Two frames of the 0.2 s fade are
// somewhere between, and four reach 1.
TEST_F(Reticle, ReticleFade_FromHalfSnapsToZeroThenReachesOneInTwoTenths) {
    ReticleUI& phone = reticle_->reticles[0];
    phone.HideReticle();
    phone.reticleGroup->SetAlpha(0.5f);
    phone.FadeInReticle();
    EXPECT_EQ(phone.reticleGroup->alpha(), 0.f);
    Frames(2);
    EXPECT_GT(phone.reticleGroup->alpha(), 0.f);
    EXPECT_LT(phone.reticleGroup->alpha(), 1.f);
    Frames(2);
    EXPECT_FLOAT_EQ(phone.reticleGroup->alpha(), 1.f);
    phone.FadeInReticle();  // already there: nothing
    EXPECT_FLOAT_EQ(phone.reticleGroup->alpha(), 1.f);
    phone.HideReticle();
    EXPECT_EQ(phone.reticleGroup->alpha(), 0.f);
    Frames(4);
    EXPECT_EQ(phone.reticleGroup->alpha(), 0.f);
}

TEST_F(Reticle, Reticle_CameraChangeShowsTheCurrentModesVisualOnly) {
    SetMode(ExperienceControlType::Goggles);
    rig_->SetupCamera(false, false);
    EXPECT_EQ(reticle_->activeCamera.get(), normal_);
    // Five frames are 0.25 s, just longer than the fade, so the shown visual is at full alpha and
    // the other must not have moved.
    Frames(5);
    EXPECT_EQ(Alpha(ExperienceControlType::Phone), 0.f);
    EXPECT_FLOAT_EQ(Alpha(ExperienceControlType::Goggles), 1.f);
}

// With false the reticle is hidden at once. With true the root goes at once, but isReticleVisible
// stays set until a delay of 2 s has run out: still true after 1.9 s, false after 2.05 s.
TEST_F(Reticle, Reticle_ActivateShowsOnceAndDeactivateHidesNowOrAfterTheDisplayTime) {
    reticle_->DeactivateReticle(false);
    Frames(5);
    reticle_->ActivateReticle();
    EXPECT_TRUE(root_->activeSelf());
    EXPECT_TRUE(reticle_->isReticleVisible);
    Frames(5);
    EXPECT_FLOAT_EQ(Alpha(ExperienceControlType::Phone), 1.f);

    reticle_->DeactivateReticle(true);
    EXPECT_FALSE(root_->activeSelf());
    EXPECT_TRUE(tween::Tweens::Shared().IsTweening(reticle_->HideDelayId()));
    Frames(38);  // 1.9 s
    EXPECT_TRUE(reticle_->isReticleVisible);
    Frames(3);
    EXPECT_FALSE(reticle_->isReticleVisible);

    reticle_->ActivateReticle();
    reticle_->DeactivateReticle(true);
    reticle_->ActivateReticle();  // kills the pending hide
    // These 2.5 s go past the 2 s delay, so a pending hide that survived the second activation
    // would show here.
    Frames(50);
    EXPECT_TRUE(reticle_->isReticleVisible);
}

// Changing the mode normally hides the reticle and clears its visible flag. In the quiz state the
// root stays active and sits at the origin.
TEST_F(Reticle, Reticle_ViewModeChangeDeactivatesExceptInTheQuiz) {
    reticle_->ActivateReticle();
    SetMode(ExperienceControlType::Goggles);
    EXPECT_FALSE(root_->activeSelf());
    EXPECT_FALSE(reticle_->isReticleVisible);

    reticle_->SetReticleExperience(State::Quiz);
    reticle_->ActivateReticle();
    SetMode(ExperienceControlType::Phone);
    EXPECT_TRUE(root_->activeSelf());
    EXPECT_EQ(root_->transform().position(), engine::Vector3(0));
}

TEST_F(Reticle, Reticle_ExperienceClosedDeactivatesIt) {
    reticle_->ActivateReticle();
    // The event is raised on the shared static signal and not on the reticle, so this also checks
    // that the reticle listens to it.
    app::ExperienceManager::onExperienceClosed().Invoke();
    EXPECT_FALSE(root_->activeSelf());
    EXPECT_FALSE(reticle_->isReticleVisible);
}

TEST_F(Reticle, VideoReticle_StaysShownFromControlToControlAndHidesTwoSecondsAfterLeavingAll) {
    reticle_->DeactivateReticle(false);
    reticle_->SetReticleExperience(State::VRPlayer);
    engine::SceneObject* first = Control(3);
    engine::SceneObject* second = Control(3);
    // Placed along +x, so a yaw of 90 faces it while a yaw of 0 faces the first control. At 180
    // there is nothing to hit.
    second->transform().SetPosition({3, 0, 0});
    Frames(1);
    EXPECT_TRUE(reticle_->isReticleVisible);
    EXPECT_EQ(reticle_->storedTransform.get(), first);
    Turn(90);  // onto the second control
    Frames(10);
    EXPECT_TRUE(reticle_->isReticleVisible);
    Turn(180);  // away from both
    // That is 1.5 s, inside the 2 s delay. The 3 s spent back on the control then go well past the
    // moment the old hide was due.
    Frames(30);
    Turn(90);  // back before the hide: the pending hide is killed
    Frames(60);
    EXPECT_TRUE(reticle_->isReticleVisible);
    Turn(180);
    // The delay counts anew from this departure: still shown after 1.95 s, hidden after 2.05 s,
    // and the remembered control is cleared with it.
    Frames(39);
    EXPECT_TRUE(reticle_->isReticleVisible);
    Frames(2);
    EXPECT_FALSE(reticle_->isReticleVisible);
    EXPECT_FALSE(reticle_->storedTransform);
}

// The control is straight ahead, where it would show the reticle in the VRPlayer state. In another
// state it changes nothing.
TEST_F(Reticle, VideoReticle_OtherStatesDoNotCast) {
    reticle_->DeactivateReticle(false);
    reticle_->SetReticleExperience(State::Anatomy);
    Control(3);
    Frames(2);
    EXPECT_FALSE(reticle_->isReticleVisible);
}

class AndroidReticle : public Reticle {
protected:
    // The platform is part of the engine's start-up configuration, so it is changed here and not
    // in a test body. All else stays as in the base fixture.
    engine::EngineConfig Config() override {
        engine::EngineConfig c = Reticle::Config();
        c.platform = engine::RuntimePlatform::Android;
        return c;
    }
};

// On Android, Goggles mode moves the root to (0, 0, -10), and going back to Phone must bring it to
// the origin again.
TEST_F(AndroidReticle, Reticle_GogglesOnAndroidParksTheRootAtTheHideVector) {
    SetMode(ExperienceControlType::Goggles);
    EXPECT_EQ(root_->transform().position(), engine::Vector3(0, 0, -10));
    SetMode(ExperienceControlType::Phone);
    EXPECT_EQ(root_->transform().position(), engine::Vector3(0));
}

class Globe : public testing_support::EngineTest {};

// The label has longitude on its first line and latitude on its second, both in degrees. Longitude
// is 0 along the earth's +z and 90 along +x, and latitude is 90 along +y. So (0, -1, -1) reads 180
// and -45.
TEST_F(Globe, ReticleLatLong_ReadsLongitudeThenLatitudeWithTwoDecimals) {
    engine::SceneObject* earth = engine::SceneObject::Create("Earth");
    earth->transform().SetPosition({5, 0, 0});
    earth->transform().SetLocalScale(engine::Vector3(2));
    engine::SceneObject* marker = engine::SceneObject::Create("Marker");
    auto* readOut = marker->AddComponent<app::ReticleLatLong>();
    readOut->earthTransform = earth;
    readOut->latLongLabel = engine::SceneObject::Create("Label")->AddComponent<engine::Text>();
    struct Case {
        engine::Vector3 local;
        const char* label;
    } cases[] = {
        {{0, 0, 1}, "0.00\n0.00"},
        {{0, 1, 0}, "0.00\n90.00"},
        {{1, 0, 0}, "90.00\n0.00"},
        {{0, -1, -1}, "180.00\n-45.00"},
    };
    for (const Case& c : cases) {
        // The points are in the earth's own space, so the read-out must undo its offset and its
        // scale of 2. Local (1, 0, 0) lies at world (7, 0, 0) and still has to read 90 and 0.
        marker->transform().SetPosition(earth->transform().TransformPoint(c.local));
        Step();
        EXPECT_EQ(readOut->latLongLabel->text, c.label);
    }
}

}  // namespace
