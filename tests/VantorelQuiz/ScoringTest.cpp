/*
 * Checks how a run is scored and shown, and how the countdown starts it. A right answer earns 50
 * points plus whatever the bonus bar holds at that moment. The bar fills to 100 in the first
 * seconds of a question and then drains over a minute. The score changes at once, the update event
 * follows at the end of the frame, and the two labels react to it at different times. The
 * countdown tests use a smaller scene of their own, with just a manager, numerals and a label.
 */
#include "tests/VantorelQuiz/QuizFixture.h"

using namespace engine;
using namespace quiz_test;

namespace {

class ScoringTest : public QuizFixture {
protected:
    // Starts the run and waits until the first question's bar is full: 0.1 s, then ten
    // segments 0.25 s apart taking 0.251 s each.
    void StartAndFill() {
        // Steps through the counter's intro until a question exists. The last segment starts at
        // 0.1 + 9 x 0.25 = 2.35 s and ends at 2.601 s, so 2.62 s is just past full.
        manager->StartQuiz();
        while (!manager->CurrentQuestion()) Step();
        Advance(2.62f);
    }
};

TEST_F(ScoringTest, ARightAnswerScoresFiftyPlusTheBonusLeftOnTheBar) {
    struct Case {
        float drained;  // seconds of draining before the answer
        float points;
    };
    // The bar loses 10 points every 6 s. After 30 s it holds 100 - 50 = 50, which gives 50 + 50 =
    // 100 points. At 61 s it has been empty for a second and the flat 50 remains.
    for (Case c : {Case{0.f, 150.f}, Case{6.f, 140.f}, Case{30.f, 100.f}, Case{54.f, 60.f}, Case{61.f, 50.f}}) {
        // Every case gets a fresh engine. The button list is emptied as well, or it would still
        // hold entries from the previous case when Build runs.
        RestartEngine();
        buttons.clear();
        Build(MakeQuiz(3));
        StartAndFill();
        Advance(c.drained);
        const float before = scores->CurrentScore();
        AnswerWith(true);
        EXPECT_NEAR(scores->CurrentScore() - before, c.points, 0.6f) << c.drained << " s into the drain";
    }
}

TEST_F(ScoringTest, EverySixSecondsOfDrainingCostsTenPoints) {
    Build(MakeQuiz(3));
    StartAndFill();
    float last = decay->CalculateScore();
    EXPECT_NEAR(last, 100.f, 0.6f);
    // Nine steps cover 54 s and bring the bar from 100 down to about 10. Comparing neighbouring
    // readings shows that the drain is even, which the total alone would not.
    for (int i = 0; i < 9; ++i) {
        Advance(6.f);
        const float now = decay->CalculateScore();
        EXPECT_NEAR(last - now, 10.f, 0.6f) << i;
        last = now;
    }
}

TEST_F(ScoringTest, AnAnswerWhileTheBarFillsScoresOnlyThePartFilled) {
    Build(MakeQuiz(3));
    manager->StartQuiz();
    Advance(1.05f + 1.f);  // the intro, then one second of filling
    const float bonus = decay->CalculateScore();
    // One second in, three segments are full and the fourth is under way, so the bonus is
    // somewhere above 30. The bounds are loose on purpose and merely rule out an empty or a full
    // bar.
    EXPECT_GT(bonus, 10.f);
    EXPECT_LT(bonus, 90.f);
    AnswerWith(true);
    // The bonus was read in the same frame as the answer, so the tolerance can be far tighter than
    // in the drain tests.
    EXPECT_NEAR(scores->CurrentScore(), 50.f + bonus, 1e-3f);
    // The bar stops where it is and fades out.
    Advance(0.5f);
    EXPECT_NEAR(decay->CalculateScore(), bonus, 1e-3f);
    EXPECT_FLOAT_EQ(decay->GetComponent<InterfaceGroup>()->alpha(), 0.f);
}

TEST_F(ScoringTest, AWrongAnswerLeavesTheScoreAndItsDisplaysAlone) {
    Build(MakeQuiz(3));
    Start();
    int updates = 0;
    scores->onScoreUpdated.Add(this, [&](float, float) { ++updates; });
    AnswerWith(false);
    // Long enough for the running score's delayed update, which would come about 2.5 s after a
    // right answer.
    Advance(5.f);
    EXPECT_EQ(scores->CurrentScore(), 0.f);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(pointsLabel->text, "");
    EXPECT_EQ(runningLabel->text, "");
}

TEST_F(ScoringTest, ThePointsLabelShowsTheRawPointsAndTheRunningScoreOneDecimalLater) {
    Build(MakeQuiz(3));
    StartAndFill();
    // A second of draining takes a fraction off the bonus, so the points are not a whole number
    // and the check for a decimal point means something.
    Advance(1.f);
    std::vector<std::pair<float, float>> updates;
    scores->onScoreUpdated.Add(this, [&](float before, float points) { updates.emplace_back(before, points); });
    AnswerWith(true);
    EXPECT_TRUE(updates.empty()) << "raised at the end of the frame";
    const float points = scores->CurrentScore();
    Step();
    ASSERT_EQ(updates.size(), 1u);
    // The event carries the score before the answer and then the points earned, not the new total.
    EXPECT_EQ(updates[0], std::make_pair(0.f, points));
    EXPECT_EQ(pointsLabel->text, "+" + quiz::FormatPoints(points));
    EXPECT_NE(pointsLabel->text.find('.'), std::string::npos) << "the fraction is kept: " << pointsLabel->text;
    // The running label waits about 2.5 s after the event: still empty at 2.4 s, filled at 2.6 s.
    Advance(2.4f);
    EXPECT_EQ(runningLabel->text, "");
    Advance(0.2f);
    EXPECT_EQ(runningLabel->text, quiz::FormatScore(points));
}

TEST_F(ScoringTest, ScoresAreWrittenRoundedToOneDecimalMidpointToEven) {
    struct Case {
        float score;
        const char* text;
    };
    // 12.25 and 12.75 are exact in binary, so they are true midpoints and go to the even digit:
    // 12.2 and 12.8. 123.45f is stored slightly below the midpoint and gives 123.4. A tiny
    // negative score must not print as "-0".
    for (Case c : {Case{150.f, "150"}, Case{123.45f, "123.4"}, Case{123.46f, "123.5"}, Case{12.25f, "12.2"},
                   Case{12.75f, "12.8"}, Case{0.f, "0"}, Case{-0.01f, "0"}})
        EXPECT_EQ(quiz::FormatScore(c.score), c.text) << c.score;
    // Points are written unrounded, where FormatScore would give 73.2.
    EXPECT_EQ(quiz::FormatPoints(73.25f), "73.25");
    EXPECT_EQ(quiz::FormatPoints(150.f), "150");
}

TEST_F(ScoringTest, TheEndScreenShowsRightAnswersOfTheTotalAndTheRoundedScore) {
    Build(MakeQuiz(12));
    Start();
    for (int i = 0; i < 10; ++i) {
        // The first seven answers are right and the last three wrong, which fills a run of ten out
        // of the twelve questions.
        AnswerWith(i < 7);
        Advance(5.6f);
        PressNext();
        Advance(1.f);
    }
    EXPECT_EQ(counter->CorrectCount, 7);
    EXPECT_EQ(counter->IncorrectCount, 3);
    EXPECT_EQ(correctOfTotal->text, "7/10");
    EXPECT_EQ(finalLabel->text, quiz::FormatScore(scores->CurrentScore()));
    // The markers show which were right.
    int green = 0;
    // A marker without a cached answer adds nothing, and the null test comes first so that it is
    // not dereferenced.
    for (auto& m : counter->markerSegments) green += m->cachedAnswer && m->cachedAnswer->isCorrect;
    EXPECT_EQ(green, 7);
}

class CountdownTest : public testing_support::EngineTest {
protected:
    // Builds everything under an inactive root, so the start listener and the countdown's fields
    // are in place before anything runs; activating the root sets it going. The strings count
    // down: three of them give "3", "2", "1".
    quiz::StartCountdown* Make(int images, int strings, bool useImages, bool useText) {
        SceneObject* root = SceneObject::CreateInactive("Root");
        manager = root->AddComponent<quiz::QuizManager>();
        manager->onStartQuiz.Add(this, [this] { ++starts; });
        SceneObject* o = SceneObject::Create("Countdown", &root->transform());
        label = SceneObject::Create("Label", &o->transform())->AddComponent<Text>();
        for (int i = 0; i < images; ++i) numerals.emplace_back(SceneObject::Create("N" + std::to_string(i), &o->transform()));
        auto* c = o->AddConfigured<quiz::StartCountdown>([&](quiz::StartCountdown& s) {
            s.useImages = useImages;
            s.useText = useText;
            s.images = numerals;
            s.label = label;
            for (int i = 0; i < strings; ++i) s.countStrings.push_back(std::to_string(strings - i));
        });
        root->SetActive(true);
        return c;
    }
    // Gives the index of the one visible numeral, -1 when there is none and 99 when several show
    // at once, so a single comparison also proves that the others are hidden.
    int Shown() const {
        int shown = -1;
        for (std::size_t i = 0; i < numerals.size(); ++i)
            if (numerals[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : 99;
        return shown;
    }
    quiz::QuizManager* manager = nullptr;
    Text* label = nullptr;
    std::vector<Ref<SceneObject>> numerals;
    int starts = 0;
};

TEST_F(CountdownTest, FourNumeralsShowOneASecondFromTheFirstSecondAndTheRunStartsAtFive) {
    auto* countdown = Make(4, 0, true, false);
    Advance(0.95f);
    EXPECT_EQ(Shown(), -1);
    for (int i = 0; i < 4; ++i) {
        // The first step goes from 0.95 to 1.05 s and the later ones land at 2.05, 3.05 and 4.05
        // s, each just after a change.
        Advance(i == 0 ? 0.1f : 1.f);
        EXPECT_EQ(Shown(), i) << "at " << 1 + i << " s";
    }
    Advance(0.85f);
    EXPECT_EQ(starts, 0);
    Advance(0.2f);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(countdown->sceneObject()->activeSelf());
    // activeSelf is the numeral's own flag, so it stays true although the countdown object above
    // it has been switched off.
    EXPECT_TRUE(numerals[3]->activeSelf()) << "the last numeral stays";
}

TEST_F(CountdownTest, WithBothModesTheRunStartsOnceOnWhicheverEndsFirst) {
    int finished = 0;
    auto* countdown = Make(4, 3, true, true);
    countdown->onCountdownFinished.Add(this, [&] { ++finished; });
    Advance(1.05f);
    EXPECT_EQ(label->text, "3");
    Advance(3.1f);  // the text ended at 3 s, the run starts a second later
    EXPECT_EQ(starts, 1);
    // The numerals alone would have started the run at 5 s. Going on to about 9 s shows that this
    // second ending is ignored.
    Advance(5.f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(finished, 1);
}

TEST_F(CountdownTest, WithNeitherModeTheRunNeverStarts) {
    Make(4, 3, false, false);
    // Twice the five seconds that four numerals would need.
    Advance(10.f);
    EXPECT_EQ(starts, 0);
}

}  // namespace
