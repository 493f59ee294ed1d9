/*
 * Tests how quiz panels move and fade, by advancing engine time and reading position, alpha and
 * input state at chosen moments. Single panels are shown, hidden and animated first, then
 * sequences with a delay for each panel, then the components that react to the quiz manager's
 * events. The last test covers a panel that turns after the camera. The times sit just before or
 * just after the end of a phase, so a change to a duration or a delay in the animators will
 * usually need new times here.
 */
#include "VantorelQuiz/QuizScreens.h"
#include "VantorelQuiz/RectAnimator.h"
#include "tests/support/EngineTest.h"

using namespace engine;
namespace quiz = Vantorel::Quiz;

namespace {

class PanelTest : public testing_support::EngineTest {
protected:
    // The object stays inactive until the animator has its three positions, so it cannot start
    // with unset ones. The positions differ only in y (-100 waiting, 0 shown, 100 gone), which
    // lets a test tell the stage from Y alone.
    quiz::RectAnimator* Panel(const std::string& name) {
        SceneObject* o = SceneObject::CreateInactive(name);
        o->AddComponent<InterfaceGroup>();
        auto* a = o->AddConfigured<quiz::RectAnimator>([](quiz::RectAnimator& r) {
            r.startPosition = {0, -100};
            r.displayedPosition = {0, 0};
            r.offPosition = {0, 100};
        });
        o->SetActive(true);
        return a;
    }
    static float Alpha(quiz::RectAnimator* a) { return a->canvasGroup->alpha(); }
    static float Y(quiz::RectAnimator* a) { return a->rect->anchoredPosition().y; }
    // Both flags must be on, so a false result means only that at least one of them is off.
    static bool Live(quiz::RectAnimator* a) { return a->canvasGroup->interactable() && a->canvasGroup->blocksRaycasts(); }
};

TEST_F(PanelTest, APanelWaitsInvisibleAndInertUntilShown) {
    auto* a = Panel("P");
    EXPECT_FLOAT_EQ(Y(a), -100.f);
    EXPECT_FLOAT_EQ(Alpha(a), 0.f);
    EXPECT_FALSE(Live(a));
    a->Show();
    Advance(1.05f);
    EXPECT_FLOAT_EQ(Y(a), 0.f);
    EXPECT_FLOAT_EQ(Alpha(a), 1.f);
    EXPECT_FALSE(Live(a)) << "Show leaves the panel inert";
    a->Hide();
    // Halfway out the panel is above 0 on its way to 100. At 1.1 seconds the move is over and it
    // has jumped back to -100, ready to be shown again.
    Advance(0.5f);
    EXPECT_GT(Y(a), 0.f);
    Advance(0.6f);
    EXPECT_FLOAT_EQ(Y(a), -100.f) << "back to waiting";
    EXPECT_FLOAT_EQ(Alpha(a), 0.f);
}

TEST_F(PanelTest, AnimateWithHideShowsThePanelForOneAndAHalfSecondsThenMovesItOutOverOne) {
    auto* a = Panel("P");
    a->Animate(true);
    // Just short of the 1.5 seconds the panel stays. The next step reaches 2.0, in the middle of
    // the move out, and the last one 2.55, just past its end at 2.5.
    Advance(1.45f);
    EXPECT_FLOAT_EQ(Y(a), 0.f);
    EXPECT_FLOAT_EQ(Alpha(a), 1.f);
    Advance(0.55f);  // half a second into the move out
    EXPECT_GT(Y(a), 0.f);
    EXPECT_GT(Alpha(a), 0.f);
    EXPECT_LT(Alpha(a), 1.f);
    Advance(0.55f);
    EXPECT_FLOAT_EQ(Y(a), -100.f);
    EXPECT_FLOAT_EQ(Alpha(a), 0.f);
}

TEST_F(PanelTest, ASequenceBringsPanelsInOneAfterAnotherEachLiveWhenItsOwnFadeEnds) {
    std::vector<quiz::RectAnimator*> panels{Panel("A"), Panel("B"), Panel("C")};
    SceneObject* o = SceneObject::CreateInactive("Player");
    auto* player = o->AddConfigured<quiz::RectAnimatorPlayer>([&](quiz::RectAnimatorPlayer& p) {
        p.autoPlay = false;
        // The delays are 0, 0.2 and 0.4 seconds. With fades of one second the panels become live
        // at 1.0, 1.2 and 1.4, and the checks at 1.05, 1.25 and 1.45 each fall just after one of
        // these.
        for (int i = 0; i < 3; ++i) p.rectAnimators.push_back({panels[static_cast<std::size_t>(i)], 0.2f * i});
    });
    o->SetActive(true);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(Alpha(panels[0]), 0.f) << "no autoplay";
    player->PlaySequence();
    Advance(1.05f);
    EXPECT_TRUE(Live(panels[0]));
    EXPECT_FALSE(Live(panels[1]));
    Advance(0.2f);
    EXPECT_TRUE(Live(panels[1]));
    EXPECT_FALSE(Live(panels[2]));
    Advance(0.2f);
    EXPECT_TRUE(Live(panels[2]));
    player->HideSequence();
    // Longer than the largest delay of 0.4 plus a fade of one second.
    Advance(1.5f);
    for (auto* p : panels) EXPECT_FALSE(Live(p));
}

TEST_F(PanelTest, TheQuestionLabelTakesTheNewTextAtOnceAndFadesIn) {
    SceneObject* root = SceneObject::CreateInactive("Root");
    auto* manager = root->AddComponent<quiz::QuizManager>();
    // The label is given no link to the manager; sitting below it in the scene is all the setup it
    // gets.
    SceneObject* o = SceneObject::Create("Label", &root->transform());
    auto* group = o->AddComponent<InterfaceGroup>();
    auto* text = o->AddComponent<Text>();
    o->AddComponent<quiz::PopulateQuestionLabel>();
    root->SetActive(true);
    Advance(0.6f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    manager->onPopulateQuestion.Invoke("First?");
    EXPECT_EQ(text->text, "First?");
    // Stops partway through the fade, so that the second question arrives while the label is still
    // half visible.
    Advance(0.25f);
    const float midway = group->alpha();
    EXPECT_GT(midway, 0.f);
    manager->onPopulateQuestion.Invoke("Second?");
    EXPECT_EQ(text->text, "Second?");
    Step();
    // Equal is allowed as well as greater, because a single step need not raise the alpha; only a
    // drop would mean that the fade started again.
    EXPECT_GE(group->alpha(), midway) << "no fade-out between questions";
    Advance(0.6f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
}

TEST_F(PanelTest, TheEndOfARunHidesTheQuizPanelsAndShowsTheEndScreenAfterItsDelay) {
    auto* quizPanel = Panel("Quiz");
    auto* endPanel = Panel("End");
    SceneObject* root = SceneObject::CreateInactive("Root");
    auto* manager = root->AddComponent<quiz::QuizManager>();
    // autoPlay is left alone here and switched off for the end screen below, so the quiz panel
    // comes in by itself and is live after 1.2 seconds.
    auto* hide = root->AddConfigured<quiz::RectAnimatorPlayer>([&](auto& p) { p.rectAnimators = {{quizPanel, 0.f}}; });
    auto* show = SceneObject::Create("EndPlayer", &root->transform())->AddConfigured<quiz::RectAnimatorPlayer>(
        [&](auto& p) {
            p.rectAnimators = {{endPanel, 0.f}};
            p.autoPlay = false;
        });
    root->AddConfigured<quiz::QuizComplete>([&](quiz::QuizComplete& c) {
        c.playersToHide = {hide};
        c.playersToShow = {show};
        c.showDelay = 1.f;
    });
    root->SetActive(true);
    Advance(1.2f);
    EXPECT_TRUE(Live(quizPanel));
    manager->onQuizComplete.Invoke();
    // Still inside the showDelay of one second. The next step reaches 2.2, which leaves room for
    // the delay and a fade of one second.
    Advance(0.9f);
    EXPECT_FLOAT_EQ(Alpha(endPanel), 0.f);
    Advance(1.3f);
    EXPECT_FALSE(Live(quizPanel));
    EXPECT_FLOAT_EQ(Alpha(quizPanel), 0.f);
    EXPECT_TRUE(Live(endPanel));
}

TEST_F(PanelTest, AFloatingPanelStaysWithinFiftyDegreesAndFollowsTheViewBeyond) {
    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->AddComponent<Camera>();
    // The rotator is handed no camera, so it has to find this one by itself.
    cameraObject->SetTag("MainCamera");
    auto* follower = SceneObject::Create("Panel")->AddComponent<quiz::QuizUIRotator>();
    // A view 40 degrees away is inside the limit of fifty, so the panel must not turn at all.
    cameraObject->transform().SetEulerAngles({0, 40, 0});
    Advance(1.f);
    EXPECT_NEAR(follower->transform().eulerAngles().y, 0.f, 1e-3f);
    cameraObject->transform().SetEulerAngles({0, 90, 0});
    Advance(2.f);
    const float yaw = follower->transform().eulerAngles().y;
    // With the view at 90, the panel is back within fifty degrees once its yaw reaches 40; the
    // bound of 39 leaves a little slack.
    EXPECT_GT(yaw, 39.f) << "it has drifted after the view";
    EXPECT_LT(yaw, 90.f);
    // Across the 0/360 seam: a view at -60 degrees (300) is 60 away, not 300.
    follower->transform().SetEulerAngles({0, 0, 0});
    cameraObject->transform().SetEulerAngles({0, 300, 0});
    Advance(1.f);
    // DeltaAngle gives a signed angle, so a yaw of 350 reads as -10. A result between -60 and 0
    // means the panel turned the short way.
    const float seam = Math::DeltaAngle(0.f, follower->transform().eulerAngles().y);
    EXPECT_LT(seam, 0.f);
    EXPECT_GT(seam, -60.f);
}

}  // namespace
