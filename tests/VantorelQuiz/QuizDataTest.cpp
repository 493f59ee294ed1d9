/*
 * Tests quiz data from the draw of questions to the loading of quiz files. The first tests work on
 * quizzes built in code and check which questions a run gets and in what order. The next ones
 * write JSON into a temporary content folder and check that a bad quiz gives null and a log entry,
 * and that the catalog goes on without it. The last test reads the app's own content through the
 * same catalog, so a mistake in a shipped quiz shows up here.
 */
#include "VantorelQuiz/LeaderboardData.h"
#include "VantorelQuiz/QuizData.h"
#include "tests/VantorelQuiz/QuizFixture.h"

#include <filesystem>
#include <fstream>
#include <set>

using namespace engine;
using namespace quiz_test;

namespace {

class QuizDataTest : public testing_support::EngineTest {};

TEST_F(QuizDataTest, ARunDrawsTenDifferentQuestionsFromABigBankAndAllOfASmallOne) {
    struct Case {
        int bank, requested, expected;
    };
    // A bank larger than the request is cut to the request, a smaller one is used whole, and an
    // empty one gives an empty draw. With 10 of 10 nothing is left out, but the order must still
    // vary.
    for (Case c : {Case{25, 10, 10}, Case{6, 10, 6}, Case{0, 10, 0}, Case{10, 10, 10}}) {
        auto data = MakeQuiz(c.bank);
        std::set<std::vector<std::string>> orders;
        for (int run = 0; run < 8; ++run) {
            // The same quiz is drawn from eight times, so each call must replace the last draw. If
            // it appended, the bank of 25 would have 20 live questions on the second run.
            data->PopulateLiveQuestions(c.requested);
            ASSERT_EQ(static_cast<int>(data->liveQuestions.size()), c.expected) << c.bank;
            std::set<std::string> distinct;
            std::vector<std::string> order;
            for (auto& q : data->liveQuestions) {
                distinct.insert(q->Question());
                order.push_back(q->Question());
            }
            EXPECT_EQ(static_cast<int>(distinct.size()), c.expected) << "no question twice";
            orders.insert(order);
        }
        // An empty bank has only one order, the empty one, so it is left out of this check. For a
        // bank of 6 there are 720 orders, and eight equal draws are very unlikely.
        if (c.expected > 2) {
            EXPECT_GT(orders.size(), 1u) << "the order changes between runs, bank " << c.bank;
        }
        // If the draw took questions out of the bank, 25 would be down to 15 after the first run.
        EXPECT_EQ(data->questions.size(), static_cast<std::size_t>(c.bank)) << "the bank is untouched";
    }
}

TEST_F(QuizDataTest, NextQuestionTakesTheLiveQuestionsInOrderThenNone) {
    auto data = MakeQuiz(3);
    data->PopulateLiveQuestions(10);
    // Copied before the first call, so the comparison does not depend on what GetNextQuestion does
    // to the list.
    const auto first = data->liveQuestions[0];
    EXPECT_EQ(data->GetNextQuestion(), first);
    EXPECT_NE(data->GetNextQuestion(), nullptr);
    EXPECT_NE(data->GetNextQuestion(), nullptr);
    EXPECT_EQ(data->GetNextQuestion(), nullptr);
}

// A content folder of its own, with quiz assets written by the test.
class QuizAssetTest : public testing_support::EngineTest {
protected:
    // Keeps the base configuration and changes only the content path, so the engine reads the
    // test's files and the shipped quizzes stay out of the way.
    EngineConfig Config() override {
        EngineConfig c = EngineTest::Config();
        c.contentPath = content_.path();
        return c;
    }
    // "Quizzes/Bad" becomes Resources/Quizzes/Bad.json in the content folder. The folders are made
    // first because ofstream does not create them, and the temporary stream closes at the end of
    // its statement, so the file is complete on return.
    void Write(const std::string& asset, const std::string& json) {
        const auto file = std::filesystem::path(content_.path()) / "Resources" / (asset + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    // `extra` is pasted in directly after the quiz name, so it must be empty or begin with a comma
    // to keep the JSON well formed.
    static std::string Quiz(const std::string& questions, const std::string& extra = "") {
        return R"({"quizName": "Fish")" + extra + R"(, "questions": [)" + questions + "]}";
    }
    testing_support::TempFolder content_;
};

// The second answer has no isCorrect, which is accepted and does not make it a right one.
const char* kGoodQuestion =
    R"({"question": "Which fish?", "answers": [{"text": "Cod", "isCorrect": true}, {"text": "Crab"}]})";

TEST_F(QuizAssetTest, AMalformedQuizIsRefusedNamingTheFileAndTheField) {
    struct Case {
        std::string json, field;
    };
    // Each entry breaks one rule and names the path of the field to be reported. Together they ask
    // for a name that is text, a list of questions, two to four answers with a correct one among
    // them, media paths that neither climb out of the folder nor start at the root, and a known
    // board name. One entry puts the bad question after a good one, so the index in the path has
    // to be 1 and not 0.
    const std::vector<Case> cases{
        {R"({"questions": []})", "quizName"},
        {R"({"quizName": 7, "questions": []})", "quizName"},
        {R"({"quizName": "Fish"})", "questions"},
        {Quiz(R"({"answers": [{"text": "a", "isCorrect": true}, {"text": "b"}]})"), "questions[0].question"},
        {Quiz(R"({"question": "Q", "answers": "none"})"), "questions[0].answers"},
        {Quiz(R"({"question": "Q", "answers": [{"text": "a", "isCorrect": true}]})"), "questions[0].answers"},
        {Quiz(R"({"question": "Q", "answers": [{"text": "a", "isCorrect": true}, {"text": "b"}, {"text": "c"},
              {"text": "d"}, {"text": "e"}]})"), "questions[0].answers"},
        {Quiz(R"({"question": "Q", "answers": [{"text": "a"}, {"text": "b"}]})"), "questions[0].answers"},
        {Quiz(R"({"question": "Q", "answers": [{"text": "a", "isCorrect": "yes"}, {"text": "b"}]})"),
         "questions[0].answers[0].isCorrect"},
        {Quiz(std::string(kGoodQuestion) + R"(, {"question": "Q", "answers": [{"text": "", "isCorrect": true},
              {"text": "b"}]})"), "questions[1].answers[0].text"},
        {Quiz(R"({"question": "Q", "answers": [{"text": "a", "isCorrect": true}, {"text": "b"}],
              "bonusInfo": {"info": "x", "infoImage": "../../etc/passwd"}})"), "questions[0].bonusInfo.infoImage"},
        {Quiz(R"({"question": "Q", "answers": [{"text": "a", "isCorrect": true}, {"text": "b"}],
              "bonusInfo": {"info": "x", "videoURL": "/tmp/v.mp4"}})"), "questions[0].bonusInfo.videoURL"},
        {Quiz(kGoodQuestion, R"(, "extra": {"leaderboardName": "SquidLeaderboard"})"), "extra.leaderboardName"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Write("Quizzes/Bad", cases[i].json);
        // All cases reuse one asset name. The unload and the step drop anything cached from the
        // previous case, so that LoadQuiz reads the file just written.
        Resources::UnloadUnusedAssets();
        Step();
        LogCapture log;
        EXPECT_EQ(Vantorel::Quiz::LoadQuiz("Quizzes/Bad"), nullptr) << i;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Quizzes/Bad.json")) << i;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "field '" + cases[i].field + "'")) << i << ": " << log.Lines().back().text;
    }
}

TEST_F(QuizAssetTest, TheCatalogOffersOnlyTheQuizzesThatLoad) {
    Write("Quizzes/Good", Quiz(kGoodQuestion, R"(, "extra": {"leaderboardName": "CoralsLeaderboard"})"));
    Write("Quizzes/Broken", Quiz(R"({"question": "Q"})"));
    // The two bad entries come before the good one, so a catalog that stopped at the first failure
    // would offer nothing, and the default cannot simply be the first name listed.
    Write("Quizzes/Catalog", R"({"quizzes": ["Quizzes/Broken", "Quizzes/Missing", "Quizzes/Good"]})");
    // Has to start before the catalog is first used, because the errors checked below are logged
    // while it loads.
    LogCapture log;
    const auto& offered = Vantorel::Quiz::QuizCatalog::Current().Quizzes();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0]->QuizName(), "Fish");
    EXPECT_EQ(Vantorel::Quiz::QuizCatalog::Current().Default(), offered[0]);
    // Extra() returns the base type; the cast shows that the loader built board data from the name
    // in the JSON.
    auto* board = dynamic_cast<const Vantorel::Quiz::Leaderboards::LeaderboardData*>(offered[0]->Extra());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Leaderboard(), Vantorel::Quiz::Leaderboards::LeaderboardNames::CoralsLeaderboard);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Quizzes/Broken.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Quizzes/Missing"));
}

TEST_F(QuizAssetTest, HostileTextInAQuizIsRefusedNotCrashedOn) {
    // In turn: bytes that can never occur in UTF-8, a number too large for a double, an array cut
    // off in the middle, and null where a question object belongs.
    for (const std::string& json : {std::string("{\"quizName\": \"\xff\xfe\", \"questions\": []}"),
                                    std::string(R"({"quizName": "F", "questions": [1e999]})"), std::string("[1, 2"),
                                    std::string(R"({"quizName": "F", "questions": [null]})")}) {
        Write("Quizzes/Hostile", json);
        Resources::UnloadUnusedAssets();
        Step();
        LogCapture log;
        EXPECT_EQ(Vantorel::Quiz::LoadQuiz("Quizzes/Hostile"), nullptr) << json;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Quizzes/Hostile")) << json;
    }
}

// The quizzes the app ships.
TEST_F(QuizDataTest, TheShippedQuizzesLoadWithTwelveQuestionsOrMoreBonusesAndABoardEach) {
    // A refused quiz is simply missing from the catalog, so the log is what reveals one that
    // failed to load.
    LogCapture log;
    const auto& quizzes = Vantorel::Quiz::QuizCatalog::Current().Quizzes();
    ASSERT_GE(quizzes.size(), 3u);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Quiz"));
    // These two count over the whole catalog while `bonuses` starts again for each quiz: each quiz
    // needs a bonus of its own, but one image and one video anywhere are enough.
    int images = 0, videos = 0;
    for (const auto& q : quizzes) {
        EXPECT_GE(q->questions.size(), 12u) << q->QuizName();
        EXPECT_NE(dynamic_cast<const Vantorel::Quiz::Leaderboards::LeaderboardData*>(q->Extra()), nullptr);
        int bonuses = 0;
        for (const auto& question : q->questions) {
            if (!question->BonusInfo()) continue;
            ++bonuses;
            images += !question->BonusInfo()->Image().empty();
            videos += !question->BonusInfo()->Video().empty();
        }
        EXPECT_GT(bonuses, 0) << q->QuizName();
    }
    EXPECT_GT(images, 0);
    EXPECT_GT(videos, 0);
}

}  // namespace
