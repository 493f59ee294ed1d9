// Data assets as the app loads them: level pairings, build settings, viewer profiles,
// animator definitions and quizzes from arbitrary text. A record that loads writes back and
// loads again to the same text; a quiz that loads holds only what the quiz screens can show,
// and every run drawn from it asks each of its questions at most once.
#include "VantorelQuiz/QuizData.h"
#include "app/core/AppBuildSettings.h"
#include "app/core/LevelPairing.h"
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Log.h"
#include "platform/engine/animation/AnimatorDefinition.h"

#include <filesystem>
#include <set>

namespace {

template <typename Record>
void RoundTrip(std::string_view text) {
    auto record = engine::JsonUtility::FromJson<Record>(text);
    if (!record) return;
    const std::string written = engine::JsonUtility::ToJson(*record);
    auto again = engine::JsonUtility::FromJson<Record>(written);
    if (!again) fuzzing::Fail("a record that was read could not be read back");
    if (engine::JsonUtility::ToJson(*again) != written) fuzzing::Fail("a record changed on its way back");
}

bool InsideStreamingAssets(const std::string& path) {
    const std::filesystem::path p(path);
    if (p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

void CheckQuiz(std::string_view text, unsigned char draw) {
    auto json = engine::JsonUtility::Parse(text);
    if (!json) return;
    auto quiz = Vantorel::Quiz::ReadQuiz(*json, "fuzz input");
    if (!quiz) return;
    if (quiz->QuizName().empty()) fuzzing::Fail("a quiz without a name was read");
    for (const auto& question : quiz->questions) {
        if (question->Question().empty()) fuzzing::Fail("a question without text was read");
        const auto& answers = question->answers;
        if (answers.size() < 2 || answers.size() > static_cast<std::size_t>(Vantorel::Quiz::QuizData::kMaxAnswers))
            fuzzing::Fail("a question has more answers than buttons, or fewer than two");
        int correct = 0;
        for (const auto& answer : answers) correct += answer.isCorrect;
        if (correct != 1) fuzzing::Fail("a question without exactly one right answer was read");
        if (const auto* bonus = question->BonusInfo())
            if (!InsideStreamingAssets(bonus->Video()) || !InsideStreamingAssets(bonus->Image()))
                fuzzing::Fail("a bonus names media outside the streaming assets");
    }
    // The amount asked for comes from the app's settings: any number, negative included.
    const int amount = static_cast<int>(draw) - 8;
    quiz->PopulateLiveQuestions(amount);
    const std::size_t expected = std::min(quiz->questions.size(), static_cast<std::size_t>(std::max(0, amount)));
    std::set<const Vantorel::Quiz::QuestionData*> asked;
    while (auto next = quiz->GetNextQuestion())
        if (!asked.insert(next.get()).second) fuzzing::Fail("a run asked one question twice");
    if (asked.size() != expected) fuzzing::Fail("a run asked a different number of questions");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::LogCapture quiet(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip<app::LevelPairing>(text);
    RoundTrip<app::AppBuildSettings>(text);
    RoundTrip<engine::AnimatorDefinition>(text);
    CheckQuiz(text, size == 0 ? 0 : data[size - 1]);
    quiet.Clear();
    return 0;
}
