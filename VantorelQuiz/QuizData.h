#pragma once
// The quiz content: a quiz is a bank of questions read from a data asset under
// "Resources/Quizzes/"; each run draws its live questions from the bank. Questions are shared,
// so an answer order shuffled for one showing stays in the question until the app ends.
#include "platform/engine/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Quiz {

struct Answer {
    std::string text;
    bool isCorrect = false;  // a right answer
};

class BonusInfoData {
public:
    std::string info;       // the bonus text
    std::string videoURL;   // relative to the streaming-assets folder
    std::string infoImage;  // relative to the streaming-assets folder

    const std::string& Info() const { return info; }
    const std::string& Video() const { return videoURL; }
    const std::string& Image() const { return infoImage; }
    void SetValues(std::string inf, std::string url, std::string img);
};

// Per-quiz extras; a quiz's leaderboard is one.
class ExtraData {
public:
    virtual ~ExtraData() = default;
};

class QuestionData {
public:
    std::string question;
    std::vector<Answer> answers;  // authored order, or the last shuffled order
    bool randomiseAnswers = true;
    std::shared_ptr<BonusInfoData> bonusInfo;

    const std::string& Question() const { return question; }
    std::vector<Answer>& Answers() { return answers; }
    bool RandomiseAnswers() const { return randomiseAnswers; }
    const BonusInfoData* BonusInfo() const { return bonusInfo.get(); }
    std::vector<std::string> GetAnswersAsString() const;
    void SetValues(std::string questiontext, bool random);
    void AddAnswer(Answer answerToAdd);
    void AddBonusInfo(std::shared_ptr<BonusInfoData> bdata);
};

class QuizData {
public:
    // The most answers a question may have: the answer panel's buttons.
    static constexpr int kMaxAnswers = 4;

    std::string quizName;
    std::vector<std::shared_ptr<QuestionData>> questions;
    std::shared_ptr<ExtraData> extra;
    std::vector<std::shared_ptr<QuestionData>> liveQuestions;  // this run's, in asking order

    const std::string& QuizName() const { return quizName; }
    const ExtraData* Extra() const { return extra.get(); }
    // Draws min(bank, questionAmount) different questions at random, in random order.
    void PopulateLiveQuestions(int questionAmount);
    // Takes the first live question; empty when none is left.
    std::shared_ptr<QuestionData> GetNextQuestion();
    void SetQuizName(std::string name);
    void AddQuestion(std::shared_ptr<QuestionData> newQuestion);
};

// Reads a quiz asset ("Quizzes/Sharks" → "<content>/Resources/Quizzes/Sharks.json"). A
// malformed one is refused: empty, with an error line naming the file and the field.
std::shared_ptr<QuizData> LoadQuiz(std::string_view assetPath);
// The same checks on JSON already read; `source` names it in the error line.
std::shared_ptr<QuizData> ReadQuiz(const engine::Json& json, std::string_view source);

// The quizzes the app offers: those listed in "Quizzes/Catalog" that load. Each is read once
// per running engine and shared from then on.
class QuizCatalog {
public:
    static constexpr const char* kCatalogAsset = "Quizzes/Catalog";

    static QuizCatalog& Current();
    const std::vector<std::shared_ptr<QuizData>>& Quizzes();
    // The quiz run when none was chosen: the first offered.
    std::shared_ptr<QuizData> Default();

private:
    std::optional<std::vector<std::shared_ptr<QuizData>>> quizzes_;
};

}  // namespace Vantorel::Quiz
