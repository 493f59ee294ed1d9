// The gaze cast and its focus bookkeeping.
#include "app/camera/CameraRig.h"
#include "tests/app/camera/CameraRigFixture.h"
#include "tests/app/gaze/GazeFixture.h"

#include <vector>

namespace {

using app_test::GazeFixture;

// Writes down every focus call it receives.
class RecordingButton : public app::GazeButton {
public:
    std::vector<std::string> calls;
    void OnFocusStart(engine::RaycastHit) override { calls.push_back("start"); }
    void OnFocusHeld(engine::RaycastHit) override { calls.push_back("held"); }
    void OnFocusEnd(engine::RaycastHit hit) override {
        calls.push_back("end");
        endDistance = hit.distance;
    }
    // Starts at -1, a distance no hit can have, so the 0 of an empty hit differs from an end call
    // that never came.
    float endDistance = -1;
};

using Calls = std::vector<std::string>;

// Three frames on the button give one start and two held calls. The two frames away give a single
// end, so losing focus is reported once and not repeated.
TEST_F(GazeFixture, GazeFocus_StartsThenHeldEveryFrameThenEndsWithAnEmptyHit) {
    auto* button = Ahead<RecordingButton>(3);
    Frames(3);
    LookAway();
    Frames(2);
    EXPECT_EQ(button->calls, (Calls{"start", "held", "held", "end"}));
    EXPECT_EQ(button->endDistance, 0.f);
    EXPECT_TRUE(gaze_->focusButtons.empty());
    EXPECT_TRUE(gaze_->hitButtons.empty());
}

TEST_F(GazeFixture, GazeFocus_TwoButtonsInLineBothHaveFocus) {
    auto* near = Ahead<RecordingButton>(2, "Near");
    auto* far = Ahead<RecordingButton>(5, "Far");
    Frames(2);
    EXPECT_EQ(near->calls, (Calls{"start", "held"}));
    EXPECT_EQ(far->calls, (Calls{"start", "held"}));
    ASSERT_EQ(gaze_->focusButtons.size(), 2u);
    EXPECT_EQ(gaze_->focusButtons[0].get(), near);  // nearest first
}

// The pane stands at 2 and the button at 5, so the tagged hit comes first and hides what lies
// behind it. The button then loses focus just as if the camera had turned away.
TEST_F(GazeFixture, GazeFocus_BlockerInFrontEndsFocusOnTheNextCast) {
    auto* button = Ahead<RecordingButton>(5);
    Frames(2);
    Box(2, "Pane")->SetTag("GazeBlocker");
    Frames(2);
    EXPECT_EQ(button->calls, (Calls{"start", "held", "end"}));
}

// The collider is on the child and the button on its parent. A button is looked for on the object
// that was hit, not further up the hierarchy.
TEST_F(GazeFixture, GazeFocus_ButtonsOnParentsOrObjectsWithoutButtonsAreIgnored) {
    engine::SceneObject* parent = engine::SceneObject::Create("Parent");
    auto* onParent = parent->AddComponent<RecordingButton>();
    engine::SceneObject* child = Box(3, "Child");
    child->transform().SetParent(&parent->transform());
    Frames(2);
    EXPECT_TRUE(onParent->calls.empty());
}

// With input off the manager neither holds nor ends focus: three frames looking away leave the
// list and the calls as they were. The missed end comes with the first frame after input is back
// on.
TEST_F(GazeFixture, GazeFocus_InputOffSkipsCastsAndKeepsFocusUntilTheNextProcessedFrame) {
    auto* button = Ahead<RecordingButton>(3);
    Frames(1);
    gaze_->SetAllowInput(false);
    LookAway();
    Frames(3);
    EXPECT_EQ(button->calls, (Calls{"start"}));
    EXPECT_EQ(gaze_->focusButtons.size(), 1u);
    gaze_->SetAllowInput(true);
    Frames(1);
    EXPECT_EQ(button->calls, (Calls{"start", "end"}));
}

// The button object is gone, so its record of calls must not be read any more. Only the manager's
// list can show that the entry was dropped.
TEST_F(GazeFixture, GazeFocus_ButtonDestroyedWhileFocusedIsDroppedQuietly) {
    auto* button = Ahead<RecordingButton>(3);
    Frames(1);
    engine::DestroyImmediate(button->sceneObject());
    Frames(2);
    EXPECT_TRUE(gaze_->focusButtons.empty());
}

// Destroys another object when its focus starts.
class DestroyingButton : public app::GazeButton {
public:
    // Not owned. It is cleared after use, so a later focus start does not destroy through a stale
    // pointer.
    engine::SceneObject* victim = nullptr;
    void OnFocusStart(engine::RaycastHit) override {
        if (victim) engine::DestroyImmediate(victim);
        victim = nullptr;
    }
};

// One cast has hit both objects, and the nearer one's start call destroys the farther one before
// its turn comes. The manager must therefore check each hit again just before using it.
TEST_F(GazeFixture, GazeFocus_AButtonDestroyedByANearerOnesCallIsSkippedInTheSameCast) {
    auto* near = Ahead<DestroyingButton>(2, "Near");
    auto* far = Ahead<RecordingButton>(5, "Far");
    near->victim = far->sceneObject();
    Frames(2);
    ASSERT_EQ(gaze_->focusButtons.size(), 1u);
    EXPECT_EQ(gaze_->focusButtons[0].get(), near);
}

TEST_F(GazeFixture, GazeFocus_OutsideMaskOrBeyondDistanceIsNotHit) {
    auto* far = Ahead<RecordingButton>(30, "Far");
    auto* masked = Ahead<RecordingButton>(3, "Masked");
    masked->sceneObject()->SetLayer(8);
    gaze_->gazeDistance = 20;
    // Clears only the bit of layer 8, which the masked box was put on. The other box is on an
    // allowed layer but at 30, beyond the distance of 20.
    gaze_->inputMask = ~(1u << 8);
    Frames(2);
    EXPECT_TRUE(far->calls.empty());
    EXPECT_TRUE(masked->calls.empty());
}

TEST_F(GazeFixture, GazeFocus_MousePositionCastsThroughThePointer) {
    // From here the ray follows the pointer, so the test moves the pointer and leaves the camera
    // still. Move actions are used so that no tap mixes in.
    gaze_->mousePos = true;
    auto* button = Ahead<RecordingButton>(3);
    button->transform().SetPosition({0, 0, 3});
    // A pointer at the centre of the screen casts like the view centre; a corner misses.
    script_.Pointer(1, {static_cast<float>(engine::Screen::width()) / 2, static_cast<float>(engine::Screen::height()) / 2},
                    engine::ScriptedInput::Entry::Action::Move);
    Frames(2);
    script_.Pointer(frame() + 1, {1, 1}, engine::ScriptedInput::Entry::Action::Move);
    Frames(1);
    EXPECT_EQ(button->calls, (Calls{"start", "held", "end"}));
}

// Here the camera reaches the gaze manager through the rig's announcement. GazeFixture hands it
// over directly and so cannot test that link.
class GazeWithRig : public app_test::CameraRigFixture {};

TEST_F(GazeWithRig, GazeInputManager_CastsOnlyOnceTheRigAnnouncesACamera) {
    MakeRig();
    auto* gaze = engine::SceneObject::Create("Gaze")->AddComponent<app::GazeInputManager>();
    EXPECT_FALSE(gaze->mainCamera);
    rig_->SetupCamera(false, false);
    EXPECT_EQ(gaze->mainCamera.get(), normal_);
    // Enabling again does not subscribe twice.
    gaze->SetEnabled(false);
    gaze->SetEnabled(true);
    rig_->SetupCamera(true, false);
    EXPECT_EQ(gaze->mainCamera.get(), ar_);
    // Disabling ends the subscription: the rig's next switch goes unheard, and the manager keeps
    // the AR camera it had last.
    gaze->SetEnabled(false);
    rig_->SetupCamera(false, false);
    EXPECT_EQ(gaze->mainCamera.get(), ar_);
}

}  // namespace
