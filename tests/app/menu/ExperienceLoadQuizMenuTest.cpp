#include "app/core/BuildSetup.h"
#include "app/menu/ExperienceLoadQuizMenu.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::SceneObject;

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
        switcher_->ShowQuizSelection(true);
        EXPECT_EQ(leaderboards_->activeSelf(), c.shown);
        switcher_->ShowQuizSelection(false);
        EXPECT_FALSE(leaderboards_->activeSelf());
    }
}

}  // namespace
