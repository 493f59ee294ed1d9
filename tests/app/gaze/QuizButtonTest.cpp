/*
 * Presses a quiz button by gaze or tap and counts the results at two places: the engine button's
 * click and the controller's own pressed event. Make wires both counters, and the tests then run
 * frames through the gaze manager and compare them. The click comes first, so a listener that
 * destroys the button there keeps the pressed event from firing. A visit lasts until the gaze
 * leaves and gives at most one press.
 */
#include "app/gaze/QuizButtonEventController.h"
#include "tests/app/gaze/GazeFixture.h"

using namespace engine;

namespace {

class QuizButton : public app_test::GazeFixture {
protected:
    app::QuizButtonEventController* Make(float loadTime) {
        auto* b = Ahead<app::QuizButtonEventController>(2.f, "QuizButton");
        b->loadTime = loadTime;
        b->button = b->sceneObject()->AddComponent<Button>();
        b->button->onClick.Add(this, [this] { ++clicks; });
        b->onButtonPressed.Add(this, [this] { ++presses; });
        SceneObject* fill = SceneObject::Create("Fill", &b->transform());
        b->loadingImage = fill->AddComponent<Image>();
        // Starts hidden, so seeing it active later shows that the gaze switched it on.
        fill->SetActive(false);
        return b;
    }
    int clicks = 0, presses = 0;
};

TEST_F(QuizButton, ADwellFiresTheButtonOncePerGazeVisitAndGrowsItWhileLookedAt) {
    auto* b = Make(1.f);
    Frames(4);
    EXPECT_TRUE(b->IsWithin());
    EXPECT_TRUE(b->loadingImage->sceneObject()->activeSelf());
    EXPECT_EQ(clicks, 0);
    // Twelve frames in all are 1.5 s, enough for the 1 s dwell after the start frame.
    Frames(8);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(b->StillWithin());
    EXPECT_NEAR(b->transform().localScale().x, app::QuizButtonEventController::kGrowScale, 1e-4f);
    Frames(16);
    EXPECT_EQ(clicks, 1) << "still looked at: no second press";
    LookAway();
    Frames(5);
    EXPECT_FALSE(b->IsWithin());
    EXPECT_FALSE(b->StillWithin());
    EXPECT_FLOAT_EQ(b->loadingImage->fillAmount(), 0.f);
    EXPECT_NEAR(b->transform().localScale().x, 1.f, 1e-4f);
    LookAhead();
    Frames(12);
    EXPECT_EQ(clicks, 2) << "a new visit presses again";
}

TEST_F(QuizButton, ATapWhileLoadingCompletesAtOnceAndWithoutReticleUpdatesOnlyATapDoes) {
    auto* b = Make(5.f);
    Frames(2);
    TapNextFrame();
    Frames(1);
    EXPECT_EQ(presses, 1);
    LookAway();
    Frames(2);
    b->SetUpdateGazeReticle(false);
    LookAhead();
    // These 60 frames are 7.5 s, well past the 5 s load time, so a dwell that ran at all would
    // have pressed.
    Frames(60);
    EXPECT_EQ(presses, 1) << "no dwell without reticle updates";
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.f) << "no growing either";
}

TEST_F(QuizButton, APressThatDestroysTheButtonIsSafe) {
    auto* b = Make(0.25f);
    b->button->onClick.Add(b, [b] { DestroyImmediate(b->sceneObject()); });
    Frames(6);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 0) << "gone before it could report";
}

}  // namespace
