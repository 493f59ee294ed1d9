/*
 * Plays whole quiz runs on simulated time and checks what a player would notice: the order of
 * events, the labels, button locking and colours, and which panel is up. The shared fixture builds
 * the scene from a made-up question bank. The tests then start the run, answer, advance the clock
 * and press next, and compare the fixture's event list or the scene objects. Build has to come
 * before the start, and a pause of about 5.5 seconds has to pass between an answer and the next
 * press. The last test plays a real clip that it writes to disk first.
 */
#include "tests/VantorelQuiz/QuizFixture.h"

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include <filesystem>

using namespace engine;
using namespace quiz_test;

namespace {

class QuizRunTest : public QuizFixture {};

TEST_F(QuizRunTest, TheRunRaisesItsEventsInOrderWithTheBonusFiveAndAHalfSecondsAfterTheAnswer) {
    auto data = MakeQuiz(1);
    // The bonus is attached before Build, so the run has it from the start. Its video and image
    // are left empty, which makes it a text bonus.
    data->questions[0]->AddBonusInfo(std::make_shared<quiz::BonusInfoData>());
    data->questions[0]->bonusInfo->SetValues("Cod live in cold water", "", "");
    Build(data);
    Start();
    EXPECT_EQ(events, (std::vector<std::string>{"start", "question:Q0", "next", "answers:4"}));
    EXPECT_EQ(questionLabel->text, "Q0");
    events.clear();
    AnswerWith(true);
    EXPECT_EQ(events, (std::vector<std::string>{"right:4"}));
    // The two advances bracket the 5.5 s delay: at 5.4 s only the answer event has been raised, at
    // 5.6 s the bonus has followed.
    Advance(5.4f);
    EXPECT_EQ(events.size(), 1u);
    Advance(0.2f);
    EXPECT_EQ(events, (std::vector<std::string>{"right:4", "bonus:Cod live in cold water"}));
    events.clear();
    // The capture must exist before the next press, because that press is what logs the two
    // messages. With a single question in the bank it finds nothing left and completes the run.
    LogCapture log;
    closeBonus->ClickButton();
    PressNext();
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    EXPECT_TRUE(log.Contains("no more questions"));
    EXPECT_TRUE(log.Contains("no more answers"));
}

TEST_F(QuizRunTest, TheFirstQuestionWaitsForTheCountersIntro) {
    Build(MakeQuiz(12));
    // StartQuiz is called directly, so the test can look at the run while the counter's intro is
    // still playing. setupCount is 1 during the intro and back to 0 once it ends.
    manager->StartQuiz();
    EXPECT_EQ(manager->setupCount, 1);
    // Twelve questions are supplied but the run counts ten, with one pip for each.
    EXPECT_EQ(counter->TotalCount, 10);
    EXPECT_EQ(counter->rectTransforms.size(), 10u);
    // The intro: the bar grows over 0.5 s, the last pip starts at 0.9 s and takes 0.15 s.
    Advance(1.f);
    // The last pip ends at 0.9 + 0.15 = 1.05 s, so there is no question at 1.0 s and there is one
    // at 1.1 s.
    EXPECT_EQ(manager->CurrentQuestion(), nullptr);
    Advance(0.1f);
    EXPECT_EQ(manager->setupCount, 0);
    ASSERT_NE(manager->CurrentQuestion(), nullptr);
    EXPECT_FLOAT_EQ(counter->transform().localScale().x, 1.f);
    EXPECT_FLOAT_EQ(counter->rectTransforms[9]->transform().GetChild(0)->localScale().x, 1.f);
}

TEST_F(QuizRunTest, AWrongTapColoursItAndTheRightAnswerAndLocksEveryButtonUntilTheNextQuestion) {
    Build(MakeQuiz(3));
    Start();
    for (auto* b : buttons) EXPECT_TRUE(Interactable(b));
    quiz::AnswerButton* wrong = ButtonWith(false);
    quiz::AnswerButton* right = ButtonWith(true);
    Tap(wrong->GetComponent<Button>());
    for (auto* b : buttons) {
        EXPECT_FALSE(Interactable(b));
        // Locked buttons are drawn in their disabled colour, so that is the colour to compare. The
        // tapped button gets the incorrect set, the right answer the correct set, and the others
        // keep the default.
        const auto& expected = b == wrong ? kIncorrect : b == right ? kCorrect : kDefault;
        EXPECT_EQ(ColorsOf(b).disabled, expected.disabled) << b->objectName();
    }
    // A second tap while locked is not taken.
    Tap(right->GetComponent<Button>());
    // The first tap already recorded one "wrong:4". Adding both counts catches a second tap
    // whichever way it would have been judged.
    EXPECT_EQ(std::count(events.begin(), events.end(), "wrong:4") + std::count(events.begin(), events.end(), "right:4"),
              1);
    // 5.6 s is just past the delay after which the next button can be pressed.
    Advance(5.6f);
    PressNext();
    for (auto* b : buttons) {
        EXPECT_TRUE(Interactable(b));
        EXPECT_EQ(ColorsOf(b).disabled, kDefault.disabled);
    }
}

TEST_F(QuizRunTest, TheNextButtonAppearsFiveAndAHalfSecondsAfterTheAnswerAndHidesWhenPressed) {
    Build(MakeQuiz(3));
    Start();
    EXPECT_FALSE(nextButton->activeSelf());
    AnswerWith(true);
    Advance(5.4f);
    EXPECT_FALSE(nextButton->activeSelf());
    Advance(0.2f);
    EXPECT_TRUE(nextButton->activeSelf());
    EXPECT_TRUE(nextButton->GetComponent<Button>()->interactable());
    // Kept so that the last check can tell that the press moved the run on, and did not merely
    // hide the button.
    const auto before = manager->CurrentQuestion();
    PressNext();
    EXPECT_FALSE(nextButton->activeSelf());
    EXPECT_NE(manager->CurrentQuestion(), before);
}

TEST_F(QuizRunTest, ABonusFadesTheQuestionPanelAndClosingItBringsThePanelBack) {
    auto data = MakeQuiz(2);
    for (auto& q : data->questions) q->randomiseAnswers = false;
    Build(data);
    Start();
    // Whichever question came first has no bonus: the panel stays.
    AnswerWith(true);
    Advance(6.f);
    EXPECT_TRUE(questionPanel->activeSelf());
    EXPECT_FALSE(textLayout->activeSelf());

    auto bonus = std::make_shared<quiz::BonusInfoData>();
    bonus->SetValues("Facts", "", "");
    // With the first question in play, the front of liveQuestions is the one the next press will
    // take, so the bonus lands on the question about to be shown.
    quizData->liveQuestions.front()->AddBonusInfo(bonus);
    PressNext();
    AnswerWith(true);
    // At 5.6 s the text layout is already up while the question panel is still fading. It takes
    // another 0.3 s before the panel is inactive.
    Advance(5.6f);
    EXPECT_TRUE(textLayout->activeSelf());
    EXPECT_EQ(bonusLabel->text, "Facts");
    Advance(0.3f);
    EXPECT_FALSE(questionPanel->activeSelf()) << "the bonus takes the question panel's place";
    closeBonus->ClickButton();
    // No time passes after the close click, so the panel must be active, opaque and interactable
    // at once, without a fade back in.
    EXPECT_TRUE(questionPanel->activeSelf());
    EXPECT_FLOAT_EQ(questionPanel->GetComponent<InterfaceGroup>()->alpha(), 1.f);
    EXPECT_TRUE(questionPanel->GetComponent<InterfaceGroup>()->interactable());
    EXPECT_FALSE(textLayout->activeSelf());
}

TEST_F(QuizRunTest, TheBonusShowsTheImageLayoutOverTheVideoAndTextAloneWithoutEither) {
    struct Case {
        const char *video, *image;
        int layout;  // 0 image, 1 video, 2 text
    };
    Build(MakeQuiz(1));
    // An image wins even when there is a video too, a video is used when there is no image, and
    // text is the fallback. The cases run without closing the bonus in between, so each one also
    // checks that the previous layout was put away.
    for (Case c : {Case{"Quiz/a.mp4", "Quiz/a.png", 0}, Case{"", "Quiz/a.png", 0}, Case{"Quiz/a.mp4", "", 1},
                   Case{"", "", 2}}) {
        quiz::BonusInfoData bonus;
        bonus.SetValues("Facts", c.video, c.image);
        manager->onDisplayBonusInfo.Invoke(&bonus);
        EXPECT_EQ(imageLayout->activeSelf(), c.layout == 0) << c.video << c.image;
        EXPECT_EQ(videoLayout->activeSelf(), c.layout == 1) << c.video << c.image;
        EXPECT_EQ(textLayout->activeSelf(), c.layout == 2) << c.video << c.image;
        // Both paths are kept as given, even when the layout on show uses just one of them.
        EXPECT_EQ(bonusManager->Image(), c.image);
        EXPECT_EQ(bonusManager->VideoURL(), c.video);
    }
    // None leaves the panel as it is.
    manager->onDisplayBonusInfo.Invoke(nullptr);
    // The last case left the text layout up, and a null bonus must not hide it.
    EXPECT_TRUE(textLayout->activeSelf());
}

TEST_F(QuizRunTest, AnswersKeepTheirAuthoredOrderUnlessTheQuestionShufflesThem) {
    // An empty bank lets the test put its own questions into liveQuestions.
    Build(MakeQuiz(0));
    auto fixed = MakeQuestion("Fixed", 4, false);
    auto shuffled = MakeQuestion("Shuffled", 4, true);
    const auto authored = fixed->GetAnswersAsString();
    std::set<std::vector<std::string>> shuffledOrders;
    for (int showing = 0; showing < 12; ++showing) {
        for (const auto& q : {fixed, shuffled}) {
            // Each showing makes the question the sole live one again, so GetNextQuestion can pick
            // nothing else. GetAnswers then deals its answers out to the buttons.
            quizData->liveQuestions = {q};
            manager->GetNextQuestion();
            manager->GetAnswers();
            std::vector<std::string> shown;
            for (auto* b : buttons) shown.push_back(b->GetAnswer().text);
            if (q == fixed) {
                EXPECT_EQ(shown, authored);
            } else {
                shuffledOrders.insert(shown);
            }
        }
    }
    // Four answers have 24 possible orders, so twelve shuffled showings that all came out the same
    // would be next to impossible.
    EXPECT_GT(shuffledOrders.size(), 1u);
}

TEST_F(QuizRunTest, AQuestionWithFewerAnswersThanButtonsHidesAndLocksTheRest) {
    Build(MakeQuiz(0));
    quizData->liveQuestions = {MakeQuestion("True or false", 2, false)};
    manager->GetNextQuestion();
    manager->GetAnswers();
    // Gives the fades time to finish: the two used buttons end at alpha 1, the spare ones at 0.
    Advance(0.6f);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(Interactable(buttons[i]), i < 2) << i;
        EXPECT_FLOAT_EQ(answerManager->canvasGroups[i]->alpha(), i < 2 ? 1.f : 0.f) << i;
    }
}

TEST_F(QuizRunTest, AnEmptyBankEndsTheRunAsSoonAsTheIntroEnds) {
    Build(MakeQuiz(0), 10);
    Start();
    // No question or answers event appears between the two, since there was nothing to ask.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
    Advance(1.1f);
    EXPECT_FALSE(questionPanel->activeSelf()) << "the question panel fades out after the end";
}

TEST_F(QuizRunTest, DestroyingTheRunMidAnswerLeavesNoDelayedCallBehind) {
    Build(MakeQuiz(3));
    Start();
    AnswerWith(true);
    engine::Destroy(root);
    // Seven seconds is well past the 5.5 s delay, so a call that outlived the destroyed root would
    // have recorded its event by now.
    Advance(7.f);
    EXPECT_EQ(std::count(events.begin(), events.end(), "bonus:none"), 0);
}

}  // namespace

namespace {

// A streaming-assets folder of its own holding a short video written by the test.
class BonusVideoTest : public quiz_test::QuizFixture {
protected:
    engine::EngineConfig Config() override {
        engine::EngineConfig c = QuizFixture::Config();
        // media_ is a member, so its folder is ready before SetUp runs. The rest of the
        // configuration stays as the base fixture has it.
        c.streamingAssetsPath = media_.path();
        return c;
    }
    void SetUp() override {
        QuizFixture::SetUp();
        std::filesystem::create_directories(media_ / "Quiz");
        // The writer is local to SetUp, so its destructor finishes the file before the test body
        // opens it.
        cv::VideoWriter writer(media_ / "Quiz/Clip.mp4", cv::CAP_FFMPEG, cv::VideoWriter::fourcc('m', 'p', '4', 'v'),
                               10, {64, 48});
        // Ten frames at 10 frames per second make a one-second clip. cv::Mat takes rows first, so
        // 48 by 64 matches the writer's 64 by 48 size. The blue channel climbs from 0 to 180, so
        // the frames differ.
        for (int i = 0; i < 10; ++i) writer.write(cv::Mat(48, 64, CV_8UC3, cv::Scalar(20 * i, 80, 160)));
    }
    testing_support::TempFolder media_;
};

TEST_F(BonusVideoTest, TheVideoLayoutPlaysTheBonusVideoLoopingAndClosesItWhenHidden) {
    Build(quiz_test::MakeQuiz(1));
    auto* player = videoLayout->AddComponent<video::FfmpegMediaPlayer>();
    auto* image = videoLayout->AddComponent<engine::RawImage>();
    videoLayout->AddConfigured<quiz::PopulateBonusVideo>([&](quiz::PopulateBonusVideo& p) {
        p.mediaPlayer = player;
        p.videoImage = image;
    });
    // The layout is hidden first, so that the bonus event is what turns it on and opens the video.
    videoLayout->SetActive(false);
    quiz::BonusInfoData bonus;
    bonus.SetValues("Livers", "Quiz/Clip.mp4", "");
    manager->onDisplayBonusInfo.Invoke(&bonus);
    ASSERT_TRUE(videoLayout->activeSelf());
    EXPECT_TRUE(player->IsVideoOpen());
    EXPECT_TRUE(player->looping());
    EXPECT_EQ(player->VideoPath(), "Quiz/Clip.mp4");
    // Tries up to 30 frames and stops at the first texture. Decoding takes real time, unlike the
    // simulated clock, so each pass waits for the buffer before it steps.
    for (int i = 0; i < 30 && !image->texture; ++i) {
        player->WaitUntilBuffered(std::chrono::seconds(5));
        Step();
    }
    EXPECT_NE(image->texture, nullptr) << "the frames reach the layout's picture";
    closeBonus->ClickButton();
    // Hiding the layout must both close the file and clear the picture, so no old frame is left
    // for the next bonus.
    EXPECT_FALSE(player->IsVideoOpen());
    EXPECT_EQ(image->texture, nullptr);
}

}  // namespace
