/*
 * Follows a quiz score on its way to a leaderboard: a run played through the fixture ends, its
 * final score becomes an integer, and the leaderboard service stores it under the quiz's board,
 * where Top reads it back. The first group of tests plays whole runs or taps the board button. The
 * second drives the service alone, through restarts, a sign-out, a database that cannot be opened
 * and a lock held by another connection. The service belongs to the running engine, so after a
 * restart the tests ask Current() for it again.
 */
#include "platform/leaderboard.h"
#include "tests/VantorelQuiz/QuizFixture.h"
#include "tests/support/SqliteLocks.h"

#include <cmath>
#include <limits>

using namespace engine;
using namespace quiz_test;
namespace boards = Vantorel::Quiz::Leaderboards;

namespace {

class LeaderboardTest : public QuizFixture {
protected:
    // The board travels in the quiz's `extra` slot, so a test picks the board by what it puts
    // there and the rest of the quiz stays the plain one from MakeQuiz.
    std::shared_ptr<quiz::QuizData> QuizWithBoard(int questions) {
        auto data = MakeQuiz(questions);
        auto board = std::make_shared<boards::LeaderboardData>();
        board->leaderboardName = boards::LeaderboardNames::MantaRaysLeaderboard;
        data->extra = board;
        return data;
    }
    // The right answers come first: with 2 of 3, questions 0 and 1 are answered right and question
    // 2 wrong. Build must have run before, and `questions` must match the number the run draws, or
    // the run does not stop exactly at its end.
    void PlayThrough(int rightAnswers, int questions) {
        Start();
        for (int i = 0; i < questions; ++i) {
            AnswerWith(i < rightAnswers);
            Advance(5.6f);
            PressNext();
        }
    }
    // The service knows boards by plain integers, hence the cast from the enum.
    static std::vector<platform::LeaderboardEntry> Board(boards::LeaderboardNames b) {
        return platform::Leaderboards::Current().Top(static_cast<int>(b), 10);
    }
};

TEST_F(LeaderboardTest, ScoresAreSubmittedAsTenTimesTheScoreTruncated) {
    struct Case {
        float score;
        std::int64_t submitted;
    };
    // Truncation goes toward zero: 123.45 gives 1234.5 and then 1234, while -1.25 gives -12.5 and
    // then -12, where rounding down would give -13. NaN needs a result of its own, because
    // converting it to an integer is undefined in C++.
    for (Case c : {Case{123.45f, 1234}, Case{150.f, 1500}, Case{0.f, 0}, Case{0.09f, 0}, Case{-1.25f, -12},
                   Case{std::numeric_limits<float>::quiet_NaN(), 0}})
        EXPECT_EQ(boards::SubmittedScore(c.score), c.submitted) << c.score;
    // Ten times 3e38 is beyond the range of both float and a 64-bit integer, so the value must be
    // limited before it is converted. Only the sign is checked, which leaves the exact limit open.
    EXPECT_GT(boards::SubmittedScore(std::numeric_limits<float>::infinity()), 0);
    EXPECT_GT(boards::SubmittedScore(3e38f), 0) << "clamped, not wrapped";
    EXPECT_LT(boards::SubmittedScore(-3e38f), 0);
}

TEST_F(LeaderboardTest, TheEndOfARunSubmitsTheFinalScoreToTheQuizBoard) {
    Build(QuizWithBoard(3));
    PlayThrough(3, 3);
    const auto board = Board(boards::LeaderboardNames::MantaRaysLeaderboard);
    ASSERT_EQ(board.size(), 1u);
    // The expected value comes from the score keeper through the same conversion, so this test
    // holds whatever points a right answer earns.
    EXPECT_EQ(board[0].score, boards::SubmittedScore(scores->CurrentScore()));
    EXPECT_EQ(board[0].player, platform::Leaderboards::Current().PlayerName());
}

TEST_F(LeaderboardTest, NoRightAnswersSubmitsZero) {
    Build(QuizWithBoard(3));
    PlayThrough(0, 3);
    const auto board = Board(boards::LeaderboardNames::MantaRaysLeaderboard);
    // A score of zero still makes an entry; it is not treated as having no score.
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].score, 0);
}

TEST_F(LeaderboardTest, AQuizWithoutLeaderboardDataSubmitsAndOpensNothing) {
    auto data = MakeQuiz(2);
    // `extra` is set but is not a LeaderboardData, so a check for null alone would not be enough
    // to pass: the type has to be tested too.
    data->extra = std::make_shared<quiz::ExtraData>();
    Build(data);
    int shown = 0;
    platform::Leaderboards::Current().onShowLeaderboard.Add(this, [&](int) { ++shown; });
    SceneObject* button = SceneObject::Create("BoardButton", &root->transform());
    button->AddComponent<Button>();
    button->AddComponent<ui::ButtonEventController>();
    button->AddComponent<boards::DisplayCurrentLeaderboard>();
    PlayThrough(2, 2);
    Tap(button->GetComponent<Button>());
    // Looks at each board rather than one, so that a score sent to some default board would be
    // noticed.
    for (int b = 0; b < boards::kLeaderboardCount; ++b)
        EXPECT_TRUE(platform::Leaderboards::Current().Top(b, 10).empty()) << b;
    EXPECT_EQ(shown, 0);
}

TEST_F(LeaderboardTest, TheEndScreenButtonOpensTheQuizBoard) {
    Build(QuizWithBoard(2));
    std::vector<int> shown;
    platform::Leaderboards::Current().onShowLeaderboard.Add(this, [&](int b) { shown.push_back(b); });
    SceneObject* button = SceneObject::Create("BoardButton", &root->transform());
    button->AddComponent<Button>();
    button->AddComponent<ui::ButtonEventController>();
    button->AddComponent<boards::DisplayCurrentLeaderboard>();
    // The tap follows Build with no Start between them, so the board must be known from the quiz
    // before a run begins.
    Tap(button->GetComponent<Button>());
    EXPECT_EQ(shown, (std::vector<int>{static_cast<int>(boards::LeaderboardNames::MantaRaysLeaderboard)}));
}

class LeaderboardServiceTest : public testing_support::EngineTest {};

// The best score is submitted second of three, so keeping the first (900) or the last (1100) would
// both fail.
TEST_F(LeaderboardServiceTest, ABoardKeepsEachPlayersBestScoreHighestFirstAcrossRestarts) {
    auto& service = platform::Leaderboards::Current();
    service.SubmitScore(3, 900);
    service.SubmitScore(3, 1200);
    service.SubmitScore(3, 1100);
    service.SubmitScore(4, 50);
    // The restart makes Top read what was stored rather than what the old service held in memory.
    // `service` belongs to the engine that has just gone and must not be used below.
    RestartEngine();
    const auto board = platform::Leaderboards::Current().Top(3, 10);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].score, 1200);
    EXPECT_EQ(platform::Leaderboards::Current().Top(4, 10).at(0).score, 50);
    // A board without scores and a limit of zero both give an empty list, not an error.
    EXPECT_TRUE(platform::Leaderboards::Current().Top(5, 10).empty());
    EXPECT_TRUE(platform::Leaderboards::Current().Top(3, 0).empty());
}

TEST_F(LeaderboardServiceTest, ScoresWhileSignedOutAreDroppedAndShowingAllSignsIn) {
    auto& service = platform::Leaderboards::Current();
    // From here until the click below the player is signed out, so the score of 70 must leave only
    // a warning behind.
    service.SignOut();
    LogCapture log;
    service.SubmitScore(1, 70);
    EXPECT_TRUE(service.Top(1, 10).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not signed in"));

    int shownAll = 0;
    service.onShowAllLeaderboards.Add(this, [&] { ++shownAll; });
    SceneObject* o = SceneObject::Create("Profile");
    o->AddComponent<Button>();
    o->AddComponent<boards::ShowAllLeaderboards>();
    engine::PointerEventData click;
    o->GetComponent<Button>()->OnPointerClick(click);
    EXPECT_TRUE(service.IsSignedIn());
    EXPECT_EQ(shownAll, 1);
    // Disabling the component must remove its click listener. The button itself still works, so
    // the second click would otherwise raise the count to 2.
    o->GetComponent<boards::ShowAllLeaderboards>()->SetEnabled(false);
    o->GetComponent<Button>()->OnPointerClick(click);
    EXPECT_EQ(shownAll, 1) << "unsubscribed while disabled";
}

TEST_F(LeaderboardServiceTest, AnUnwritableDataFolderLogsAndKeepsNothing) {
    const std::string file = data_ / platform::Leaderboards::kFileName;
    // This works because the service opens its database on first use: had it been opened at engine
    // start, a file would already stand at this path.
    std::filesystem::create_directories(file);  // a folder where the database should be
    LogCapture log;
    platform::Leaderboards::Current().SubmitScore(1, 10);
    EXPECT_TRUE(platform::Leaderboards::Current().Top(1, 10).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Leaderboards: cannot open"));
}

TEST_F(LeaderboardServiceTest, AnotherProgramHoldingTheWriteLockDelaysAScoreAndOnlyALockHeldThroughoutLosesIt) {
    const std::string file = data_ / platform::Leaderboards::kFileName;
    // The three cases cover a lock met while opening, a lock met while writing, and a lock that is
    // never released during the wait.
    struct Case {
        const char* name;
        bool openedBefore;  // the lock is taken after the board's database is open
        bool releasedWhileWaiting;
    } cases[] = {
        {"held at the first open", false, true},
        {"held at a later write", true, true},
        {"held past the wait", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file. A 10 left over from the first case would let the second
        // pass even if it stored nothing.
        std::filesystem::remove(file);
        testing_support::OtherConnection other(file);
        {
            // The lock is given up from inside a pause of the waiting service, so the test needs
            // no second thread and no real timing.
            testing_support::PausesRun pauses([&] {
                if (c.releasedWhileWaiting) other.Unlock();
            });
            RestartEngine();  // its connections open on the pauses' file layer
            auto& service = platform::Leaderboards::Current();
            // Reading the board opens the database, which moves the later collision from the
            // opening to the write.
            if (c.openedBefore) service.Top(1, 1);
            ASSERT_TRUE(other.Lock());
            LogCapture log;
            service.SubmitScore(1, 10);
            // Proves that the service really met the lock; without this a case could pass because
            // the lock had no effect.
            EXPECT_GT(pauses.pauses(), 0);
            // Checks both directions: an error when the lock outlasts the wait, and none when it
            // is released in time.
            EXPECT_EQ(log.Contains(LogLevel::Error, "Leaderboards"), !c.releasedWhileWaiting);
            // A lock that outlasted the wait fails that score only: the next one is kept.
            other.Unlock();
            if (!c.releasedWhileWaiting) service.SubmitScore(1, 20);
            engine_.reset();  // its connections go before the pauses' file layer
        }
        // A fresh engine reads the file again, so the score counted below is the one that reached
        // the disk.
        StartEngine();
        const auto board = platform::Leaderboards::Current().Top(1, 10);
        ASSERT_EQ(board.size(), 1u);
        EXPECT_EQ(board[0].score, c.releasedWhileWaiting ? 10 : 20);
    }
}

}  // namespace
