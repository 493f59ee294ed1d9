/*
 * Drives the quiz through the running app: the start-up scenes load, the quiz opens from the menu,
 * and simulated taps play it while text and active flags are read back from its scene. The fixture
 * brings the app to the menu, and OpenQuiz must run before the other helpers, because it loads the
 * scene they search and sets the manager the tests query. Time passes only through Step, Steps and
 * Advance, so the waits in the tests are simulated seconds that have to match the quiz's own
 * timings. The tests cover a full run, the leaderboard it feeds and both ways back to the menu.
 */
#include "VantorelQuiz/AnswerButtons.h"
#include "VantorelQuiz/LeaderboardData.h"
#include "VantorelQuiz/Leaderboards.h"
#include "VantorelQuiz/Scoring.h"
#include "app/camera/CameraRig.h"
#include "app/core/AppManager.h"
#include "app/experiences/LeaderboardPanel.h"
#include "app/experiences/QuizExperienceManager.h"
#include "app/menu/MiniMenuController.h"
#include "content/Content.h"
#include "content/QuizScene.h"
#include "platform/leaderboard.h"
#include "tests/support/EngineTest.h"

using namespace engine;
namespace quiz = Vantorel::Quiz;

namespace {

class QuizSceneTest : public testing_support::EngineTest {
protected:
    // The content is registered before the engine starts and before the first scene is requested
    // by name. The closing assertion pins the starting point that OpenQuiz relies on: the menu is
    // the open experience.
    void SetUp() override {
        content::RegisterContent();
        EngineTest::SetUp();
        SceneManager::LoadScene(content::kFirstScene);
        Steps(30);  // the start-up pairing loads its scenes one after another
        ASSERT_EQ(app::AppManager::Instance()->CurrentExperience(), app::Experience::Menu);
    }

    // Can be called again after the quiz was left: the scene is unloaded on leaving, so manager_
    // is looked up anew on each visit. The wait is capped at 60 frames, so a transition that never
    // finishes ends in failed checks and not in an endless loop.
    void OpenQuiz() {
        app::AppManager::Instance()->OpenExperience(app::Experience::Quiz);
        Steps(3);
        // The menu world shrinks away before the quiz takes over.
        for (int i = 0; i < 60 && app::AppManager::Instance()->CurrentExperience() != app::Experience::Quiz; ++i) Step();
        ASSERT_NE(SceneManager::GetSceneByName(content::kQuizScene), nullptr);
        manager_ = SceneObject::FindObjectOfType<quiz::QuizManager>();
        ASSERT_NE(manager_, nullptr);
    }

    // Clicks the first button found with this object name by calling its pointer handler directly,
    // so no screen position is involved. A name that matches nothing is reported as a test
    // failure, which keeps a renamed button from passing unnoticed.
    static void Tap(const std::string& objectName) {
        for (Button* b : SceneObject::FindObjectsOfType<Button>())
            if (b->objectName() == objectName) {
                PointerEventData click;
                b->OnPointerClick(click);
                return;
            }
        ADD_FAILURE() << "no active button " << objectName;
    }

    // Taps the right answer, or the first wrong one.
    static void Answer(bool right) {
        // The answers are told apart by their isCorrect flag and not by position or text, so the
        // order in which the buttons are laid out does not matter.
        for (quiz::AnswerButton* b : SceneObject::FindObjectsOfType<quiz::AnswerButton>())
            if (b->GetAnswer().isCorrect == right) {
                PointerEventData click;
                b->GetComponent<Button>()->OnPointerClick(click);
                return;
            }
        ADD_FAILURE() << "no answer button to tap";
    }

    // Searches the quiz scene's hierarchy from its roots and also returns inactive objects, which
    // the checks for a hidden camera, board or dialogue depend on. The quiz scene must be loaded
    // when this is called.
    SceneObject* Find(const std::string& name) const {
        for (SceneObject* root : SceneManager::GetSceneByName(content::kQuizScene)->GetRootObjects())
            if (SceneObject* o = FindIn(&root->transform(), name)) return o;
        return nullptr;
    }
    // Depth first, with the object itself tested before its children. If two objects share a name,
    // the first one met in child order is returned.
    static SceneObject* FindIn(Transform* t, const std::string& name) {
        if (t->sceneObject()->name() == name) return t->sceneObject();
        for (int i = 0; i < t->childCount(); ++i)
            if (SceneObject* o = FindIn(t->GetChild(i), name)) return o;
        return nullptr;
    }
    std::string TextOf(const std::string& name) const {
        SceneObject* o = Find(name);
        Text* t = o ? o->GetComponentInChildren<Text>(true) : nullptr;
        return t ? t->text : "<none>";
    }

    LogCapture capture_;  // from before the app starts
    quiz::QuizManager* manager_ = nullptr;
};

TEST_F(QuizSceneTest, StartingTheAppAndOpeningTheQuizLogNoMissingReference) {
    OpenQuiz();
    // Long enough to pass the switch to the quiz camera, which the next test sees happen within
    // 1.1 seconds.
    Advance(1.5f);
    for (const LogLine& line : capture_.Lines()) EXPECT_EQ(line.text.find("NULL REF"), std::string::npos) << line.text;
}

TEST_F(QuizSceneTest, OpeningTheQuizSwitchesToItsOwnCameraAndAsksTheDefaultQuizAfterTheCount) {
    OpenQuiz();
    EXPECT_EQ(app::AppManager::Instance()->CurrentExperience(), app::Experience::Quiz);
    // The rig is switched off but not destroyed, so its Instance can still be asked here and again
    // after the quiz.
    EXPECT_FALSE(app::CameraRig::Instance()->sceneObject()->activeSelf());
    ASSERT_TRUE(app::MiniMenuController::IsAvailable());
    EXPECT_FALSE(app::MiniMenuController::Instance()->gutterParent->activeSelf()) << "the mini menu is hidden";
    SceneObject* camera = Find("QuizCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->activeSelf());
    Advance(1.1f);
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_EQ(TextOf("Title"), "Sharks") << "no quiz chosen: the catalog's first";

    // Brackets the length of the count: 1.1 + 3.0 = 4.1 seconds in there is no question yet, and
    // 3.5 seconds later, at 7.6, there must be one.
    Advance(3.0f);
    EXPECT_EQ(manager_->CurrentQuestion(), nullptr) << "the count still runs";
    Advance(3.5f);
    ASSERT_NE(manager_->CurrentQuestion(), nullptr);
    EXPECT_EQ(TextOf("Question"), manager_->CurrentQuestion()->Question());
}

TEST_F(QuizSceneTest, AWholeRunEndsOnTheScoreScreenAndSubmitsTheScoreToTheQuizBoard) {
    OpenQuiz();
    // Past the count, so the first question is up when the loop starts.
    Advance(7.f);
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(manager_->CurrentQuestion(), nullptr) << "question " << i;
        // Questions 0 to 6 are answered right and 7 to 9 wrong, which gives the 7/10 expected on
        // the end screen.
        Answer(i < 7);
        Advance(6.5f);  // the bonus panel is in place and can be used
        // A bonus takes the question panel's place until it is closed.
        const bool bonus = manager_->CurrentQuestion()->BonusInfo() != nullptr;
        EXPECT_EQ(Find("QuestionPanel")->activeSelf(), !bonus) << "question " << i;
        if (bonus) Tap("CloseBonus");
        Tap("NextButton");
        Step();
    }
    // Moving on from the tenth question leaves no current one, which marks the end of the run.
    EXPECT_EQ(manager_->CurrentQuestion(), nullptr);
    Advance(3.f);
    auto* scores = SceneObject::FindObjectOfType<quiz::ScoreManager>();
    EXPECT_EQ(TextOf("CorrectOfTotal"), "7/10");
    EXPECT_EQ(TextOf("Score"), quiz::FormatScore(scores->CurrentScore()));
    // The floor is 7 * 50 = 350, and the score has to lie above it, not on it.
    EXPECT_GT(scores->CurrentScore(), 7 * 50.f);
    // One finished run must leave exactly one row. The expected value goes through SubmittedScore
    // because the board holds the converted score and not the running float.
    const auto board = platform::Leaderboards::Current().Top(
        static_cast<int>(quiz::Leaderboards::LeaderboardNames::SharksLeaderboard), 10);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].score, quiz::Leaderboards::SubmittedScore(scores->CurrentScore()));

    // The end screen's board button opens the in-app board with that score.
    Tap("LeaderboardButton");
    EXPECT_TRUE(Find("Board")->activeSelf());
    EXPECT_EQ(TextOf("BoardTitle"), "Sharks");
    // Uses the panel's own formatter, so the check follows a change of number format and still
    // proves that this score is listed.
    EXPECT_NE(TextOf("BoardRows").find(app::LeaderboardPanel::FormatBoardScore(board[0].score)), std::string::npos);
    Tap("AllBoards");
    EXPECT_EQ(TextOf("BoardTitle"), "Leaderboards");
    // Only the Sharks quiz was played, so another quiz's board shows a dash in place of a score.
    EXPECT_NE(TextOf("BoardRows").find("Manta Rays  -"), std::string::npos);
    Tap("BoardClose");
    EXPECT_FALSE(Find("Board")->activeSelf());

    Tap("QuitButton");
    Steps(5);
    EXPECT_EQ(app::AppManager::Instance()->CurrentExperience(), app::Experience::Menu);
    EXPECT_EQ(SceneManager::GetSceneByName(content::kQuizScene), nullptr);
    EXPECT_TRUE(app::CameraRig::Instance()->sceneObject()->activeSelf());
    // The menu's own board panel, hidden while the quiz ran, did not open with the quiz's.
    const auto panels = SceneObject::FindObjectsOfType<app::LeaderboardPanel>(true);
    ASSERT_FALSE(panels.empty());
    for (const app::LeaderboardPanel* p : panels) EXPECT_FALSE(p->panel->activeInHierarchy()) << p->sceneObject()->name();
}

TEST_F(QuizSceneTest, LeavingThroughTheExitDialogueRestoresTheRigAndUnloadsTheScene) {
    OpenQuiz();
    Advance(8.f);
    Tap("ExitButton");
    EXPECT_TRUE(Find("ExitDialogue")->activeSelf());
    // The dialogue gets 1.1 seconds before a button in it is tapped, and the same again after Stay
    // before it is expected to be gone.
    Advance(1.1f);
    Tap("Stay");
    Advance(1.1f);
    EXPECT_FALSE(Find("ExitDialogue")->activeSelf()) << "keep playing closes the dialogue";
    Tap("ExitButton");
    Advance(1.1f);
    Tap("Leave");
    Steps(5);
    EXPECT_EQ(app::AppManager::Instance()->CurrentExperience(), app::Experience::Menu);
    EXPECT_EQ(SceneManager::GetSceneByName(content::kQuizScene), nullptr);
    EXPECT_TRUE(app::CameraRig::Instance()->sceneObject()->activeSelf());
    EXPECT_TRUE(app::MiniMenuController::Instance()->gutterParent->activeSelf()) << "and back in Phone mode";

    // A second visit starts a fresh run.
    OpenQuiz();
    Advance(7.f);
    EXPECT_NE(manager_->CurrentQuestion(), nullptr);
    // The log has been captured since before start-up, so this covers both visits and the
    // unloading between them.
    for (const LogLine& line : capture_.Lines()) EXPECT_EQ(line.text.find("NULL REF"), std::string::npos) << line.text;
}

}  // namespace
