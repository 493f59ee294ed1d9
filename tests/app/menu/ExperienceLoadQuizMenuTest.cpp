/*
 * Checks the switch between the cube menu and the quiz selection, and the welcome message that
 * goes with the selection. A button click reaches the switcher, which announces a move to the quiz
 * at once but swaps the two menus only after a delay, so the tests advance time before looking at
 * them. The welcome sits on the switcher's object and depends on the control type and on a stored
 * flag that says it was seen before. That flag must be written before the welcome is created.
 */
#include "app/core/BuildSetup.h"
#include "app/camera/ViewerReturnListener.h"
#include "app/menu/ExperienceLoadQuizMenu.h"
#include "app/menu/QuizWelcome.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::SceneObject;

// Builds the menu side as the starting state: the cube menu is showing, while the quiz selection
// and the leaderboards button are hidden.
class ExperienceLoadQuizMenuTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        build_ = SceneObject::Create("BuildSetup")->AddComponent<app::BuildSetup>();
        cube_ = SceneObject::Create("CubeMenu");
        quiz_ = SceneObject::Create("QuizSelect");
        quiz_->SetActive(false);
        leaderboards_ = SceneObject::Create("Leaderboards");
        leaderboards_->SetActive(false);
        toQuiz_ = SceneObject::Create("ToQuiz")->AddComponent<engine::Button>();
        toMenu_ = SceneObject::Create("ToMenu")->AddComponent<engine::Button>();
        switcher_ = SceneObject::Create("Switcher")->AddConfigured<app::ExperienceLoadQuizMenu>(
            [&](app::ExperienceLoadQuizMenu& m) {
                m.cubeMenu = cube_;
                m.quizSelectMenu = quiz_;
                m.quizLeaderboardsUIButton = leaderboards_;
                m.quizButtonEnable = toQuiz_;
                m.menuButtonEnable = toMenu_;
            });
    }

    app::BuildSetup* build_ = nullptr;
    SceneObject *cube_ = nullptr, *quiz_ = nullptr, *leaderboards_ = nullptr;
    engine::Button *toQuiz_ = nullptr, *toMenu_ = nullptr;
    app::ExperienceLoadQuizMenu* switcher_ = nullptr;
};

TEST_F(ExperienceLoadQuizMenuTest, QuizSwitchAnnouncesAtOnceAndShowsTheSelection0_7SecondsLater) {
    int announced = 0;
    switcher_->onMenuSetToQuiz.Add(this, [&announced] { ++announced; });
    toQuiz_->onClick.Invoke();
    EXPECT_EQ(announced, 1);
    // At 0.65 s the swap is still pending; the further 0.1 s brings the total to 0.75 s, just past
    // the 0.7 s delay.
    Advance(0.65f);
    EXPECT_FALSE(quiz_->activeSelf());
    EXPECT_TRUE(cube_->activeSelf());
    Advance(0.1f);
    EXPECT_TRUE(quiz_->activeSelf());
    EXPECT_FALSE(cube_->activeSelf());

    toMenu_->onClick.Invoke();
    Advance(0.75f);
    EXPECT_FALSE(quiz_->activeSelf());
    EXPECT_TRUE(cube_->activeSelf());
    // Going back to the menu must leave the count at 1, because the event belongs to the switch
    // towards the quiz.
    EXPECT_EQ(announced, 1);
}

TEST_F(ExperienceLoadQuizMenuTest, LeaderboardsButtonShowsWithTheQuizSelectionOnlyInPhoneMode) {
    struct Case {
        app::ExperienceControlType mode;
        bool shown;
    } cases[] = {{app::ExperienceControlType::Phone, true}, {app::ExperienceControlType::Goggles, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        build_->SetControlType(c.mode);
        // Calling the switcher directly skips the delay, so the result can be read without
        // advancing time.
        switcher_->ShowQuizSelection(true);
        EXPECT_EQ(leaderboards_->activeSelf(), c.shown);
        // Hiding the selection also hides the leaderboards button, so the next mode starts from a
        // hidden button and not from what this one left.
        switcher_->ShowQuizSelection(false);
        EXPECT_FALSE(leaderboards_->activeSelf());
    }
}

// The welcome message beside the switcher, as a run of the app finds it: seen or not in an
// earlier run, in either mode.
class QuizWelcomeTest : public ExperienceLoadQuizMenuTest {
protected:
    void SetUp() override {
        ExperienceLoadQuizMenuTest::SetUp();
        back_ = SceneObject::Create("ViewerReturnListener")->AddComponent<app::ViewerReturnListener>();
    }
    // Makes a new welcome with its own panels and dismiss button; the fixture's pointers then
    // refer to this newest set.
    app::QuizWelcome* MakeWelcome(bool seenInAnEarlierRun) {
        // The setting is written first because the welcome reads it when it is created; written
        // later, it would not affect this instance.
        engine::Settings::SetInt(app::QuizWelcome::SEEN_SETTING, seenInAnEarlierRun ? 1 : 0);
        phone_ = SceneObject::Create("PhoneWelcome");
        phone_->SetActive(false);
        vr_ = SceneObject::Create("GogglesWelcome");
        vr_->SetActive(false);
        dismiss_ = SceneObject::Create("Dismiss")->AddComponent<engine::Button>();
        // Sharing the switcher's object means that turning that object off and on closes and
        // reopens both components together.
        return switcher_->sceneObject()->AddConfigured<app::QuizWelcome>([&](app::QuizWelcome& w) {
            w.phoneUI = phone_;
            w.vrUI = vr_;
            w.buttons = {dismiss_};
            w.quizButtons = quiz_;
        });
    }
    void SwitchToQuiz() {
        toQuiz_->onClick.Invoke();
        // The extra 0.1 s carries the clock past the delay, so the swap is over when the helper
        // returns.
        Advance(app::ExperienceLoadQuizMenu::SWITCH_DELAY + 0.1f);
    }
    void SwitchToMenu() {
        toMenu_->onClick.Invoke();
        Advance(app::ExperienceLoadQuizMenu::SWITCH_DELAY + 0.1f);
    }
    // Reads the stored setting, not the component's field, and so shows what a later run would
    // find.
    static int Seen() { return engine::Settings::GetInt(app::QuizWelcome::SEEN_SETTING); }

    app::ViewerReturnListener* back_ = nullptr;
    SceneObject *phone_ = nullptr, *vr_ = nullptr;
    engine::Button* dismiss_ = nullptr;
};

TEST_F(QuizWelcomeTest, PhoneShowsItOnceEverAndGogglesEachTimeTheMenuOpens) {
    struct Case {
        app::ExperienceControlType mode;
        bool seenInAnEarlierRun;
        bool phoneShown, vrShown;
        // Only a showing in Phone mode marks the message as seen: the first row goes from 0 to 1,
        // while Goggles leaves 0 at 0 in the third row and 1 at 1 in the fourth.
        int seenAfter;
    } cases[] = {
        {app::ExperienceControlType::Phone, false, true, false, 1},
        {app::ExperienceControlType::Phone, true, false, false, 1},
        {app::ExperienceControlType::Goggles, false, false, true, 0},
        {app::ExperienceControlType::Goggles, true, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", seen " << c.seenInAnEarlierRun);
        build_->SetControlType(c.mode);
        app::QuizWelcome* welcome = MakeWelcome(c.seenInAnEarlierRun);
        SwitchToQuiz();
        EXPECT_EQ(phone_->activeSelf(), c.phoneShown);
        EXPECT_EQ(vr_->activeSelf(), c.vrShown);
        EXPECT_EQ(Seen(), c.seenAfter);

        dismiss_->onClick.Invoke();
        EXPECT_FALSE(phone_->activeSelf());
        EXPECT_FALSE(vr_->activeSelf());
        SwitchToMenu();

        // The menu closes and opens again (the switcher's object goes off and on): Goggles
        // shows the message again, Phone never once it has been seen.
        switcher_->sceneObject()->SetActive(false);
        switcher_->sceneObject()->SetActive(true);
        SwitchToQuiz();
        EXPECT_EQ(vr_->activeSelf(), c.mode == app::ExperienceControlType::Goggles);
        EXPECT_EQ(phone_->activeSelf(), c.phoneShown && !welcome->alreadySeen) << "the flag is read once, when created";
        dismiss_->onClick.Invoke();
        // The menu has to be showing again before the next row, so that its switch to the quiz is
        // a real change.
        SwitchToMenu();
        // This destroys the component alone. The switcher and its object stay for the next row,
        // and two welcomes never react to the same switch.
        engine::DestroyImmediate(welcome);
    }
}

TEST_F(QuizWelcomeTest, GogglesOverTheShownSelectionShowsItAtOnceAndLeavingGogglesDismissesIt) {
    MakeWelcome(true);
    SwitchToQuiz();
    EXPECT_FALSE(phone_->activeSelf()) << "seen in an earlier run";

    // The selection is already open, so no switch will follow to bring the message up; the mode
    // change itself must do it, with no time passing.
    build_->SetControlType(app::ExperienceControlType::Goggles);
    EXPECT_TRUE(vr_->activeSelf());
    // The event is raised while the control type is still Goggles, which shows that the event
    // dismisses the message and not a change of mode.
    back_->onVRDisabled.Invoke();
    EXPECT_FALSE(vr_->activeSelf());

    // Back in Phone mode the message no longer follows the switches.
    build_->SetControlType(app::ExperienceControlType::Phone);
    SwitchToMenu();
    SwitchToQuiz();
    EXPECT_FALSE(phone_->activeSelf());
    EXPECT_FALSE(vr_->activeSelf());
}

}  // namespace
