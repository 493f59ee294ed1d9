// The dwell pattern: load time, look-away, tap shortcut, as GazeButtonSimpleClick and
// GazeLocationMove follow it.
#include "app/gaze/GazeButtonSimpleClick.h"
#include "app/gaze/GazeDwell.h"
#include "app/gaze/GazeLocationMove.h"
#include "app/gaze/ReticleLoader.h"
#include "platform/engine/ui/Canvas.h"
#include "tests/app/gaze/GazeFixture.h"

namespace {

using app::GazeButtonSimpleClick;
using app_test::GazeFixture;

// Buttons stand straight ahead of the camera, and every click is written down under its button's
// name, so a test with several buttons can tell which of them fired.
class Dwell : public GazeFixture {
protected:
    // Builds a button whose dwell is loadTime seconds. The fill sits on a canvas object of its
    // own, away from the collider, and starts at 0 so that later readings come from the dwell
    // alone.
    GazeButtonSimpleClick* ClickButton(float loadTime, float distance = 3, const std::string& name = "Dwell") {
        auto* b = Ahead<GazeButtonSimpleClick>(distance, name);
        b->loadTime = loadTime;
        b->button = b->sceneObject()->AddComponent<engine::Button>();
        // The name is captured by copy because the parameter is a reference, possibly to the
        // default argument's temporary, which is gone by the time a click arrives.
        b->button->onClick.Add(b, [this, name] { clicks.push_back(name); });
        engine::SceneObject* fill = engine::SceneObject::Create("Fill");
        fill->AddComponent<engine::Canvas>();
        b->loadingImage = fill->AddComponent<engine::Image>();
        b->loadingImage->SetFillAmount(0);
        return b;
    }
    int Clicks() const { return static_cast<int>(clicks.size()); }
    std::vector<std::string> clicks;
};

// Checks the step function without an engine. Each case gives the load time, the time already
// gathered and the frame time, then the expected result. For example 0.75 + 0.25 reaches 1 and
// completes, while 0 + 0.25 only reports progress 0.25.
TEST(DwellStep, AddsFrameTimesUntilTheLoadTimeThenCompletesAtIt) {
    struct Case {
        float loadTime, current, dt;
        bool completes;
        float after, shown;
    } cases[] = {
        {1.f, 0.f, 0.25f, false, 0.25f, 0.25f},
        {1.f, 0.75f, 0.25f, true, 1.f, -1},
        {1.f, 0.9f, 0.25f, true, 1.f, -1},  // overshoot clamps
        {0.f, 0.f, 0.25f, true, 0.f, -1},   // no dwell
        {-2.f, 0.f, 0.25f, true, -2.f, -1},
        {1.f, 3.f, 0.25f, true, 1.f, -1},   // already beyond
    };
    for (const Case& c : cases) {
        float current = c.current;
        // Stays at -1 when the progress callback is not called, which is what the completing cases
        // expect: a step that completes reports no progress itself.
        float shown = -1;
        const bool done = app::AdvanceDwell(c.loadTime, current, c.dt, [&](float p) { shown = p; });
        EXPECT_EQ(done, c.completes) << c.loadTime << " " << c.current;
        EXPECT_FLOAT_EQ(current, c.after);
        EXPECT_FLOAT_EQ(shown, c.shown);
    }
}

TEST_F(Dwell, GazeDwell_CompletesAfterLoadTimeOfHeldFrames) {
    auto* b = ClickButton(0.5f);
    Frames(1);  // focus start only
    EXPECT_TRUE(b->isLoading);
    EXPECT_EQ(b->currentLoadTime, 0.f);
    // Each held frame adds 0.125 s, so three give 0.375 s. The fill shows the share of the load
    // time, 0.375 / 0.5 = 0.75.
    Frames(3);  // 0.375 s of held frames
    EXPECT_EQ(Clicks(), 0);
    EXPECT_FLOAT_EQ(b->loadingImage->fillAmount(), 0.75f);
    Frames(1);  // 0.5 s
    EXPECT_EQ(Clicks(), 1);
    // Complete resets the button, then the fill is set to 1; the next dwell starts from 0 because
    // the held step of a reset button resets instead of advancing.
    EXPECT_FLOAT_EQ(b->loadingImage->fillAmount(), 1.f);
    EXPECT_FALSE(b->isLoading);
    // Eight more frames are 1 s, twice the load time. The gaze has not left the button, so no
    // second dwell may begin.
    Frames(8);
    EXPECT_EQ(Clicks(), 1);
}

// The frame in which focus starts adds no time and cannot complete, even with nothing to wait for.
// Completion therefore comes in the second frame for 0 and for negative values alike.
TEST_F(Dwell, GazeDwell_ZeroOrNegativeLoadTimeCompletesOnTheFirstHeldFrameNotTheStart) {
    for (float loadTime : {0.f, -1.f}) {
        clicks.clear();
        auto* b = ClickButton(loadTime);
        Frames(1);
        EXPECT_EQ(Clicks(), 0) << loadTime;
        Frames(1);
        EXPECT_EQ(Clicks(), 1) << loadTime;
        // The loop places its next button at the same spot, so this one must go first, or both
        // would be in line and be clicked. The extra frame lets the gaze manager run once without
        // it.
        engine::DestroyImmediate(b->sceneObject());
        Frames(1);
    }
}

TEST_F(Dwell, GazeDwell_LookingAwayAtNinetyPercentRestartsFromZero) {
    auto* b = ClickButton(1.f);
    // One frame starts the focus and seven held ones add 7 * 0.125 = 0.875 s, one frame short of
    // the load time.
    Frames(1 + 7);  // 0.875 s
    EXPECT_FLOAT_EQ(b->currentLoadTime, 0.875f);
    LookAway();
    Frames(1);
    EXPECT_EQ(b->currentLoadTime, 0.f);
    EXPECT_EQ(b->loadingImage->fillAmount(), 0.f);
    LookAhead();
    // The second look needs its own start frame and the full eight held frames. Had any of the
    // earlier 0.875 s been kept, a click would already have come within these eight frames.
    Frames(1 + 7);
    EXPECT_EQ(Clicks(), 0);
    Frames(1);
    EXPECT_EQ(Clicks(), 1);
}

// With a 0.25 s load time, one start frame and two held frames are enough to click, although the
// flag is off. GazeLocationMove treats the same flag differently: there it stops the dwell.
TEST_F(Dwell, GazeDwell_SimpleClickIgnoresUpdateGazeReticleInItsDwell) {
    auto* b = ClickButton(0.25f);
    b->updateGazeReticle = false;
    Frames(3);
    EXPECT_EQ(Clicks(), 1);
}

// Both buttons have focus because the cast goes on past the nearer one. The 10 s load time rules
// out a dwell within three frames, so both clicks can only come from the tap.
TEST_F(Dwell, GazeDwell_TapCompletesEveryLoadingButtonInLine) {
    auto* near = ClickButton(10.f, 2, "Near");
    auto* far = ClickButton(10.f, 5, "Far");
    Frames(2);
    TapNextFrame();
    Frames(1);
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_FLOAT_EQ(near->loadingImage->fillAmount(), 1.f);
    EXPECT_FLOAT_EQ(far->loadingImage->fillAmount(), 1.f);
}

// The camera turns away before the first frame, so the button never gets focus and is not loading
// when the tap arrives.
TEST_F(Dwell, GazeDwell_TapWithoutFocusDoesNothing) {
    ClickButton(10.f);
    LookAway();
    Frames(1);
    TapNextFrame();
    Frames(2);
    EXPECT_EQ(Clicks(), 0);
}

// The button is destroyed from inside its own click, while the completing call is still running.
// The code after the click must therefore not rely on the button being alive, and the manager must
// let go of its focus entry.
TEST_F(Dwell, GazeDwell_ClickThatDestroysItsButtonIsSafe) {
    auto* b = ClickButton(0.f);
    // This listener belongs to the fixture, not to the button, and comes after the counting one,
    // so the click is recorded before the object goes.
    b->button->onClick.Add(this, [b] { engine::DestroyImmediate(b->sceneObject()); });
    Frames(3);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(gaze_->focusButtons.empty());
}

// Records what a teleport point asks of its manager.
class Teleports : public engine::Component, public app::ITeleportManager {
public:
    int sequences = 0;
    int vrSockets = 0;
    void TeleportSequence() override { ++sequences; }
    void SocketVRUI() override { ++vrSockets; }
};

class TeleportPoint : public Dwell {
protected:
    // Builds a point with every object it switches or scales: marker graphic, audio collider,
    // camera socket and icon. The ring is both the loader's own object and its canvas, so hiding
    // the canvas deactivates the loader's object too. The manager must already exist, which SetUp
    // sees to.
    app::GazeLocationMove* Point(float distance, const std::string& name) {
        auto* p = Ahead<app::GazeLocationMove>(distance, name);
        p->loadTime = 0.5f;
        engine::SceneObject* ring = engine::SceneObject::Create(name + "Ring");
        ring->AddComponent<engine::Canvas>();
        auto* loader = ring->AddComponent<app::ReticleLoader>();
        loader->canvas = ring;
        loader->loadingImage = ring->AddComponent<engine::Image>();
        p->reticle = loader;
        p->locationGraphicMesh = engine::SceneObject::Create(name + "Marker");
        p->audioCollider = engine::SceneObject::Create(name + "Audio");
        p->cameraSocket = engine::SceneObject::Create(name + "Socket");
        p->iconTweenTransform = engine::SceneObject::Create(name + "Icon");
        p->manager = teleports_;
        return p;
    }
    // The base set-up comes first because objects can only be created once the engine runs.
    void SetUp() override {
        Dwell::SetUp();
        teleports_ = engine::SceneObject::Create("PhotoOp")->AddComponent<Teleports>();
    }
    Teleports* teleports_ = nullptr;
};

TEST_F(TeleportPoint, GazeLocationMove_DwellMakesThePointCurrentAndReenablesThePreviousOne) {
    // Put by hand into the state of the point the viewer stands on: collider off, graphic hidden,
    // and registered with the manager as the current one. The teleport has to undo all of this.
    auto* previous = Point(50, "Previous");
    previous->sceneObject()->GetComponent<engine::Collider>()->SetEnabled(false);
    previous->locationGraphicMesh->SetActive(false);
    teleports_->teleporter = previous->sceneObject();
    teleports_->currentTeleportGraphic = previous->locationGraphicMesh;
    LookAway();
    auto* point = Point(3, "Next");
    LookAhead();
    // One start frame and four held frames of 0.125 s make up the 0.5 s load time exactly.
    Frames(1 + 4);
    EXPECT_EQ(teleports_->sequences, 1);
    EXPECT_EQ(teleports_->vrSockets, 0);  // Phone mode
    EXPECT_TRUE(previous->sceneObject()->GetComponent<engine::Collider>()->enabled());
    EXPECT_TRUE(previous->locationGraphicMesh->activeSelf());
    EXPECT_EQ(teleports_->prevTeleporter.get(), previous->sceneObject());
    EXPECT_EQ(teleports_->teleporter.get(), point->sceneObject());
    EXPECT_FALSE(point->locationGraphicMesh->activeSelf());
    EXPECT_FALSE(point->sceneObject()->GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(point->audioCollider->activeSelf());  // the reset deactivates it again
    EXPECT_FALSE(point->isLoading);
    EXPECT_EQ(point->reticle->loadingImage->fillAmount(), 0.f);
    EXPECT_FALSE(point->reticle->canvas->activeSelf());  // an idle loader hides itself
}

// Ten frames would be more than twice the 0.5 s load time, yet the gathered time stays at 0. The
// point still counts as loading, which is why the tap can complete it.
TEST_F(TeleportPoint, GazeLocationMove_WithoutUpdateGazeReticleOnlyATapCompletes) {
    auto* point = Point(3, "Point");
    point->updateGazeReticle = false;
    Frames(10);
    EXPECT_EQ(teleports_->sequences, 0);
    EXPECT_EQ(point->currentLoadTime, 0.f);
    TapNextFrame();
    Frames(1);
    EXPECT_EQ(teleports_->sequences, 1);
}

TEST_F(TeleportPoint, GazeLocationMove_IconGrowsOnFocusAndShrinksBackWhenLeft) {
    auto* point = Point(3, "Point");
    // A load time this long keeps the dwell from completing, so the scale seen here comes from
    // focus alone and not from a teleport.
    point->loadTime = 100;
    Frames(1 + 4);  // 0.5 s: the 0.25 s tween is done
    EXPECT_NEAR(point->iconTweenTransform->transform().localScale().x, 1.5f, 1e-4f);
    LookAway();
    // The first of these frames ends the focus, and the remaining time is longer than the 0.25 s
    // tween back.
    Frames(4);
    EXPECT_NEAR(point->iconTweenTransform->transform().localScale().x, 1.f, 1e-4f);
}

}  // namespace
