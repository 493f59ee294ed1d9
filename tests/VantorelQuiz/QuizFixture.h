/*
 * Builds a whole quiz in a scene and offers the few actions a player has: start, answer right or
 * wrong, press next. Build wires everything under an inactive root, hooks a recorder to the
 * manager's events and activates the root last, so the components start with their references in
 * place. After that a test calls Start and then alternates AnswerWith and PressNext, with time
 * advanced between them. Results are read from the public members or from `events`, which holds
 * the manager's signals as short strings in the order they came.
 */
#pragma once
// A quiz run built in code: the manager with its banner and question panel, four answer
// buttons, the next button, the progress counter, the time bonus bar, the score keeper and
// displays, the bonus panel and the end switch. The count is left out: tests call StartQuiz.
#include "VantorelQuiz/AnswerButtons.h"
#include "VantorelQuiz/Countdown.h"
#include "VantorelQuiz/Leaderboards.h"
#include "VantorelQuiz/QuestionCounter.h"
#include "VantorelQuiz/QuizManager.h"
#include "VantorelQuiz/QuizScreens.h"
#include "VantorelQuiz/Scoring.h"
#include "platform/engine/ui/Button.h"
#include "tests/support/EngineTest.h"

namespace quiz_test {

namespace quiz = Vantorel::Quiz;
namespace ui = Vantorel::UI;
using engine::SceneObject;

// Blue, green and red share no colour, so ColorsOf is enough to tell whether a button shows its
// default, correct or incorrect state.
inline const ui::SelectableColorsData kDefault{engine::Color(0, 0, 1), engine::Color(0, 0, 1), engine::Color(0, 0, 1),
                                               engine::Color(0, 0, 0.5f)};
inline const ui::SelectableColorsData kCorrect{engine::Color(0, 1, 0), engine::Color(0, 1, 0), engine::Color(0, 1, 0),
                                               engine::Color(0, 0.5f, 0)};
inline const ui::SelectableColorsData kIncorrect{engine::Color(1, 0, 0), engine::Color(1, 0, 0), engine::Color(1, 0, 0),
                                                 engine::Color(0.5f, 0, 0)};

// A question whose answer "right" is correct, with `answers` answers in all.
inline std::shared_ptr<quiz::QuestionData> MakeQuestion(const std::string& text, int answers = 4, bool randomise = true) {
    auto q = std::make_shared<quiz::QuestionData>();
    q->SetValues(text, randomise);
    q->AddAnswer({"right", true});
    // Counts from 1 because "right" already takes the first place: four answers give "right" and
    // "wrong 1" to "wrong 3".
    for (int i = 1; i < answers; ++i) q->AddAnswer({"wrong " + std::to_string(i), false});
    return q;
}

// The questions are named Q0, Q1 and so on, which keeps them distinct when a test checks for
// repeats. Zero gives a quiz without questions.
inline std::shared_ptr<quiz::QuizData> MakeQuiz(int questions) {
    auto data = std::make_shared<quiz::QuizData>();
    data->SetQuizName("Test quiz");
    for (int i = 0; i < questions; ++i) data->AddQuestion(MakeQuestion("Q" + std::to_string(i)));
    return data;
}

class QuizFixture : public testing_support::EngineTest {
protected:
    // Call this once per test and before any other helper, since they use the pointers it fills
    // in. `questionCount` is how many questions the launcher asks for, and a quiz with fewer uses
    // all it has.
    void Build(std::shared_ptr<quiz::QuizData> data, int questionCount = 10) {
        // `data` is empty after the move, so everything below must use `quizData`.
        quizData = std::move(data);
        // Objects created below an inactive root stay inactive too, which holds back their start
        // until the last line of this method.
        root = SceneObject::CreateInactive("QuizRoot");
        manager = root->AddComponent<quiz::QuizManager>();
        root->AddConfigured<quiz::Test_QuizLauncher>([&](quiz::Test_QuizLauncher& l) {
            l.quizManager = manager;
            l.quizData = quizData;
            l.questionCount = questionCount;
        });

        SceneObject* banner = SceneObject::Create("Banner", &root->transform());
        manager->answerAnimation = banner->AddConfigured<quiz::AnswerAnimation>([&](quiz::AnswerAnimation& a) {
            a.correct = engine::InterfaceRect::Of(SceneObject::Create("Right", &banner->transform()));
            a.incorrect = engine::InterfaceRect::Of(SceneObject::Create("Wrong", &banner->transform()));
            a.offPosition = {500, 0};
        });

        questionPanel = SceneObject::Create("QuestionPanel", &root->transform());
        questionPanel->AddComponent<engine::InterfaceGroup>();
        manager->questionGroup = questionPanel->AddComponent<ui::FadeOffBeforeDisable>();
        SceneObject* label = SceneObject::Create("QuestionLabel", &questionPanel->transform());
        label->AddComponent<engine::InterfaceGroup>();
        questionLabel = label->AddComponent<engine::Text>();
        label->AddComponent<quiz::PopulateQuestionLabel>();
        SceneObject* panel = SceneObject::Create("AnswerPanel", &questionPanel->transform());
        // Four slots are built however many answers the quiz has. The button sits on the slot,
        // while the image and the label sit on a child, the face.
        for (int i = 0; i < 4; ++i) {
            SceneObject* slot = SceneObject::Create("Answer" + std::to_string(i), &panel->transform());
            SceneObject* face = SceneObject::Create("Face", &slot->transform());
            face->AddComponent<engine::InterfaceGroup>();
            auto* image = face->AddComponent<engine::Image>();
            SceneObject::Create("Label", &face->transform())->AddComponent<engine::Text>();
            slot->AddComponent<engine::Button>();
            auto* controller = slot->AddComponent<ui::ButtonEventController>();
            // The one colour entry ties the face's image to the button's states. ColorsOf reads
            // this same entry, so it has to stay the first.
            slot->AddConfigured<ui::ButtonColorBehaviour>([&](ui::ButtonColorBehaviour& c) {
                ui::ColorData entry;
                entry.graphic = image;
                entry.colors = kDefault;
                c.colorData.push_back(entry);
                c.buttonEventController = controller;
            });
            buttons.push_back(slot->AddConfigured<quiz::AnswerButton>([](quiz::AnswerButton& b) {
                b.defaultColors = kDefault;
                b.correctColors = kCorrect;
                b.incorrectColors = kIncorrect;
            }));
        }
        // Added to the panel that holds the buttons, and only after they exist, because it is
        // given no list of them.
        answerManager = panel->AddComponent<quiz::AnswerManager>();
        // NextQuestion sits on the parent and the button on a child, so the button's object can be
        // switched off while the component stays active.
        SceneObject* next = SceneObject::Create("Next", &root->transform());
        nextButton = SceneObject::Create("NextButton", &next->transform());
        nextButton->AddComponent<engine::Button>();
        nextButton->AddComponent<ui::ButtonEventController>();
        next->AddComponent<quiz::NextQuestion>();

        SceneObject* counterObject = SceneObject::Create("Counter", &root->transform());
        counter = counterObject->AddConfigured<quiz::QuestionCounter>([](quiz::QuestionCounter& c) {
            // A function is stored here, not an object: each call makes a new segment without a
            // parent, its pip scaled to zero.
            c.segmentTemplate = [] {
                SceneObject* s = SceneObject::Create("Segment");
                SceneObject::Create("Pip", &s->transform())->transform().SetLocalScale(engine::Vector3(0));
                s->AddComponent<engine::Image>();
                s->AddComponent<quiz::MarkerColor>();
                return s;
            };
        });

        SceneObject* bar = SceneObject::Create("Bar", &root->transform());
        bar->AddComponent<engine::InterfaceGroup>();
        std::vector<engine::Ref<engine::Image>> segments;
        for (int i = 0; i < 10; ++i) {
            auto* image = SceneObject::Create("Segment" + std::to_string(i), &bar->transform())->AddComponent<engine::Image>();
            // The fill starts at zero, so the time bonus bar is empty until something fills it.
            image->SetFillAmount(0);
            segments.emplace_back(image);
        }
        decay = bar->AddConfigured<quiz::ScoreDecay>([&](quiz::ScoreDecay& d) { d.scoreSegments = segments; });
        // Needs `decay` from the line above; in the other order the score keeper would be given
        // null. For the same reason FinalScore further down comes after the counter and the score
        // keeper.
        scores = root->AddConfigured<quiz::ScoreManager>([&](quiz::ScoreManager& s) { s.scoreDecay = decay; });
        pointsLabel = SceneObject::Create("Points", &root->transform())->AddComponent<engine::Text>();
        runningLabel = SceneObject::Create("Running", &root->transform())->AddComponent<engine::Text>();
        root->AddConfigured<quiz::PopulateQuestionScoreLabel>([&](auto& p) { p.questionScoreLabel = pointsLabel; });
        root->AddConfigured<quiz::RunningScore>([&](auto& r) { r.scoreLabel = runningLabel; });
        correctOfTotal = SceneObject::Create("CorrectOfTotal", &root->transform())->AddComponent<engine::Text>();
        finalLabel = SceneObject::Create("Final", &root->transform())->AddComponent<engine::Text>();
        root->AddConfigured<quiz::FinalScore>([&](quiz::FinalScore& f) {
            f.counter = counter;
            f.scoreManager = scores;
            f.questionCount = correctOfTotal;
            f.finalScore = finalLabel;
        });

        SceneObject* bonus = SceneObject::Create("Bonus", &root->transform());
        // One layout each for a bonus with an image, with a video and with text only, kept in
        // members so a test can see which one is on.
        imageLayout = SceneObject::Create("ImageLayout", &bonus->transform());
        videoLayout = SceneObject::Create("VideoLayout", &bonus->transform());
        textLayout = SceneObject::Create("TextLayout", &bonus->transform());
        bonusLabel = SceneObject::Create("BonusLabel", &bonus->transform())->AddComponent<engine::Text>();
        root->AddConfigured<quiz::PopulateBonusLabel>([&](auto& p) { p.bonusInfoLabel = bonusLabel; });
        SceneObject* close = SceneObject::Create("Close", &bonus->transform());
        close->AddComponent<engine::Button>();
        closeBonus = close->AddComponent<ui::ButtonEventController>();
        // Also gets the question panel, so the bonus display and the question can be switched
        // against each other.
        bonusManager = root->AddConfigured<quiz::BonusInfoManager>([&](quiz::BonusInfoManager& b) {
            b.imageParent = imageLayout;
            b.videoParent = videoLayout;
            b.noVisualParent = textLayout;
            b.closePanelEventController = closeBonus;
            b.questionGroup = questionPanel;
        });
        // Present in each run, with or without a board. MakeQuiz sets no `extra`, so a test that
        // wants a score submitted has to add board data itself.
        root->AddComponent<quiz::Leaderboards::SubmitLeaderboardScore>();

        // The recorder is hooked up before the root is activated, so a signal raised during
        // activation is caught as well.
        events.clear();
        manager->onStartQuiz.Add(this, [this] { events.push_back("start"); });
        manager->onPopulateQuestion.Add(this, [this](const std::string& t) { events.push_back("question:" + t); });
        manager->onNextQuestion.Add(this, [this] { events.push_back("next"); });
        manager->onPopulateAnswers.Add(this, [this](const std::vector<quiz::Answer>& a) {
            events.push_back("answers:" + std::to_string(a.size()));
        });
        manager->onAnsweredQuestion.Add(this, [this](const quiz::Answer& a, float wait) {
            // The wait is cut to whole seconds, so a right answer with a wait of 5.6 is recorded
            // as "right:5" and tests need not compare floats.
            events.push_back(std::string(a.isCorrect ? "right" : "wrong") + ":" + std::to_string(static_cast<int>(wait)));
        });
        manager->onDisplayBonusInfo.Add(this, [this](const quiz::BonusInfoData* b) {
            // A null pointer means that the question has no bonus; it is recorded too, so a test
            // can tell "no bonus" from "no signal".
            events.push_back(b ? "bonus:" + b->Info() : "bonus:none");
        });
        manager->onQuizComplete.Add(this, [this] { events.push_back("complete"); });
        root->SetActive(true);
    }

    // Starts the run and waits for the counter's intro and the first question.
    void Start() {
        manager->StartQuiz();
        Advance(2.f);
    }

    // Calls the click handler directly, without a pointer position or a search for what lies under
    // it. A button covered by another panel therefore still gets the click.
    static void Tap(engine::Button* button) {
        engine::PointerEventData click;
        button->OnPointerClick(click);
    }
    // Looks at the answers the buttons hold now, since their places can change with each question.
    // With several wrong answers the first slot holding one is returned, and null if none matches.
    quiz::AnswerButton* ButtonWith(bool correct) {
        for (auto* b : buttons)
            if (b->GetAnswer().isCorrect == correct) return b;
        return nullptr;
    }
    // Needs a question on display with such an answer, because the result of ButtonWith is used
    // without a null check.
    void AnswerWith(bool correct) { Tap(ButtonWith(correct)->GetComponent<engine::Button>()); }
    static bool Interactable(quiz::AnswerButton* b) { return b->GetComponent<engine::Button>()->interactable(); }
    // The reference points into the live component and follows later colour changes; copy it to
    // keep an earlier state.
    static const ui::SelectableColorsData& ColorsOf(quiz::AnswerButton* b) {
        return b->GetComponent<ui::ButtonColorBehaviour>()->colorData.front().colors;
    }
    void PressNext() { Tap(nextButton->GetComponent<engine::Button>()); }

    // The quiz is shared with the launcher. The raw pointers below are null until Build and belong
    // to the engine's scene, so they must not be used after the engine has been restarted.
    std::shared_ptr<quiz::QuizData> quizData;
    SceneObject* root = nullptr;
    SceneObject* questionPanel = nullptr;
    SceneObject* nextButton = nullptr;
    SceneObject *imageLayout = nullptr, *videoLayout = nullptr, *textLayout = nullptr;
    quiz::QuizManager* manager = nullptr;
    quiz::AnswerManager* answerManager = nullptr;
    std::vector<quiz::AnswerButton*> buttons;
    quiz::QuestionCounter* counter = nullptr;
    quiz::ScoreDecay* decay = nullptr;
    quiz::ScoreManager* scores = nullptr;
    quiz::BonusInfoManager* bonusManager = nullptr;
    ui::ButtonEventController* closeBonus = nullptr;
    engine::Text *questionLabel = nullptr, *pointsLabel = nullptr, *runningLabel = nullptr, *correctOfTotal = nullptr,
                 *finalLabel = nullptr, *bonusLabel = nullptr;
    std::vector<std::string> events;
};

}  // namespace quiz_test
