/*
 * Reads quizzes from JSON, holds their questions and hands them out in random order. LoadQuiz
 * fetches an asset and ReadQuiz checks it field by field; the helpers throw JsonFieldError with
 * the path of the bad field, which ReadQuiz turns into a log line and a null result, so a quiz is
 * accepted whole or not at all. The catalog loads its list on first use and keeps it.
 * PopulateLiveQuestions has to run before GetNextQuestion, which uses up the drawn list.
 * Leaderboard names are mapped to their numbers and back at the end.
 */
#include "VantorelQuiz/QuizData.h"

#include "VantorelQuiz/LeaderboardData.h"
#include "VantorelUtils/ListExtensions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"

#include <array>
#include <filesystem>

namespace Vantorel::Quiz {

void BonusInfoData::SetValues(std::string inf, std::string url, std::string img) {
    info = std::move(inf);
    videoURL = std::move(url);
    infoImage = std::move(img);
}

std::vector<std::string> QuestionData::GetAnswersAsString() const {
    std::vector<std::string> texts;
    texts.reserve(answers.size());
    for (const Answer& a : answers) texts.push_back(a.text);
    return texts;
}

void QuestionData::SetValues(std::string questiontext, bool random) {
    question = std::move(questiontext);
    randomiseAnswers = random;
}

void QuestionData::AddAnswer(Answer answerToAdd) { answers.push_back(std::move(answerToAdd)); }

void QuestionData::AddBonusInfo(std::shared_ptr<BonusInfoData> bdata) { bonusInfo = std::move(bdata); }

void QuizData::PopulateLiveQuestions(int questionAmount) {
    // Draws from a copy of the pointer list, so questions keeps its entries for the next run; the
    // QuestionData objects themselves are shared.
    std::vector<std::shared_ptr<QuestionData>> pool = questions;
    liveQuestions.clear();
    // Asking for 10 of 6 questions gives 6, and a negative amount gives none.
    const int n = std::max(0, std::min(static_cast<int>(pool.size()), questionAmount));
    for (int i = 0; i < n; ++i) {
        // Range must exclude its upper bound, as the result is used directly as an index. Erasing
        // the drawn entry keeps it from being picked twice.
        const int index = engine::Random::Range(0, static_cast<int>(pool.size()));
        liveQuestions.push_back(pool[static_cast<std::size_t>(index)]);
        pool.erase(pool.begin() + index);
    }
    Utils::ListExtensions::Shuffle(liveQuestions);
}

std::shared_ptr<QuestionData> QuizData::GetNextQuestion() {
    // Null means the drawn questions are used up, or that none have been drawn yet.
    if (liveQuestions.empty()) return nullptr;
    std::shared_ptr<QuestionData> next = liveQuestions.front();
    liveQuestions.erase(liveQuestions.begin());
    return next;
}

void QuizData::SetQuizName(std::string name) { quizName = std::move(name); }

void QuizData::AddQuestion(std::shared_ptr<QuestionData> newQuestion) { questions.push_back(std::move(newQuestion)); }

namespace {

using engine::Json;
using engine::JsonFieldError;

const Json& Member(const Json& object, const std::string& path, const char* name) {
    const std::string field = path.empty() ? name : path + "." + name;
    auto it = object.find(name);
    if (it == object.end()) throw JsonFieldError(field, "missing");
    return *it;
}

std::string Text(const Json& object, const std::string& path, const char* name, bool required) {
    const std::string field = path.empty() ? name : path + "." + name;
    auto it = object.find(name);
    if (it == object.end()) {
        if (required) throw JsonFieldError(field, "missing");
        return {};
    }
    // Being optional covers absence only: a videoURL of null or 5 is refused, not treated as
    // missing.
    if (!it->is_string()) throw JsonFieldError(field, "expected a string");
    std::string text = it->get<std::string>();
    if (required && text.empty()) throw JsonFieldError(field, "must not be empty");
    return text;
}

bool Flag(const Json& object, const std::string& path, const char* name, bool fallback) {
    auto it = object.find(name);
    if (it == object.end()) return fallback;
    // Unlike Member and Text, this always adds the dot, so path must not be empty.
    if (!it->is_boolean()) throw JsonFieldError(path + "." + name, "expected true or false");
    return it->get<bool>();
}

// A media path must stay inside the streaming-assets folder.
std::string MediaPath(const Json& object, const std::string& path, const char* name) {
    std::string text = Text(object, path, name, false);
    if (text.empty()) return text;
    const std::filesystem::path p(text);
    // The test is on the text alone; the file need not exist. A backslash separates folders on
    // some platforms and not on others, and a NUL would end the name early in C calls, so both are
    // refused.
    bool escapes = p.is_absolute() || text.find('\\') != std::string::npos || text.find('\0') != std::string::npos;
    // Whole parts are compared: 'clips/../a.mp4' is refused even though it stays inside, while
    // 'a..b.mp4' passes.
    for (const auto& part : p) escapes = escapes || part == "..";
    if (escapes) throw JsonFieldError(path + "." + name, "must be a path inside the streaming-assets folder");
    return text;
}

std::shared_ptr<QuestionData> ReadQuestion(const Json& j, const std::string& path) {
    if (!j.is_object()) throw JsonFieldError(path, "expected an object");
    auto question = std::make_shared<QuestionData>();
    question->SetValues(Text(j, path, "question", true), Flag(j, path, "randomiseAnswers", true));
    const Json& answers = Member(j, path, "answers");
    const std::string answersPath = path + ".answers";
    if (!answers.is_array()) throw JsonFieldError(answersPath, "expected a list");
    if (answers.size() < 2 || answers.size() > QuizData::kMaxAnswers)
        throw JsonFieldError(answersPath, "a question has 2 to " + std::to_string(QuizData::kMaxAnswers) + " answers");
    int correct = 0;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const std::string answerPath = answersPath + "[" + std::to_string(i) + "]";
        if (!answers[i].is_object()) throw JsonFieldError(answerPath, "expected an object");
        Answer answer{Text(answers[i], answerPath, "text", true), Flag(answers[i], answerPath, "isCorrect", false)};
        // The flag adds 0 or 1, so the total shows both no right answer and several. A missing
        // isCorrect counts as false.
        correct += answer.isCorrect;
        question->AddAnswer(std::move(answer));
    }
    if (correct != 1) throw JsonFieldError(answersPath, "exactly one answer must be correct");
    // A bonusInfo of null counts as absent. Once given, its info text is required and both media
    // paths are optional.
    if (auto it = j.find("bonusInfo"); it != j.end() && !it->is_null()) {
        const std::string bonusPath = path + ".bonusInfo";
        if (!it->is_object()) throw JsonFieldError(bonusPath, "expected an object");
        auto bonus = std::make_shared<BonusInfoData>();
        bonus->SetValues(Text(*it, bonusPath, "info", true), MediaPath(*it, bonusPath, "videoURL"),
                         MediaPath(*it, bonusPath, "infoImage"));
        question->AddBonusInfo(std::move(bonus));
    }
    return question;
}

std::shared_ptr<ExtraData> ReadExtra(const Json& j) {
    if (!j.is_object()) throw JsonFieldError("extra", "expected an object");
    // Leaving out the board name is valid and gives a plain ExtraData; an unknown name refuses the
    // whole quiz.
    if (!j.contains("leaderboardName")) return std::make_shared<ExtraData>();
    const std::string name = Text(j, "extra", "leaderboardName", true);
    auto board = Leaderboards::LeaderboardFromName(name);
    if (!board) throw JsonFieldError("extra.leaderboardName", "no leaderboard is named '" + name + "'");
    auto data = std::make_shared<Leaderboards::LeaderboardData>();
    data->leaderboardName = *board;
    return data;
}

std::shared_ptr<QuizData> ReadQuizFields(const Json& j) {
    if (!j.is_object()) throw JsonFieldError("", "expected an object");
    auto quiz = std::make_shared<QuizData>();
    quiz->SetQuizName(Text(j, "", "quizName", true));
    const Json& questions = Member(j, "", "questions");
    if (!questions.is_array()) throw JsonFieldError("questions", "expected a list");
    // The index goes into the path, so a fault deep down is logged as, say,
    // 'questions[2].answers[0].text'.
    for (std::size_t i = 0; i < questions.size(); ++i)
        quiz->AddQuestion(ReadQuestion(questions[i], "questions[" + std::to_string(i) + "]"));
    if (auto it = j.find("extra"); it != j.end() && !it->is_null()) quiz->extra = ReadExtra(*it);
    return quiz;
}

}  // namespace

std::shared_ptr<QuizData> ReadQuiz(const engine::Json& json, std::string_view source) {
    try {
        return ReadQuizFields(json);
    } catch (const JsonFieldError& e) {
        // A root value that is not an object has no field to name. Only JsonFieldError is caught;
        // other exceptions go on to the caller.
        if (e.field.empty()) engine::Log::Error("Quiz refused: {}: {}", source, e.what());
        else engine::Log::Error("Quiz refused: {}: field '{}': {}", source, e.field, e.what());
    }
    return nullptr;
}

std::shared_ptr<QuizData> LoadQuiz(std::string_view assetPath) {
    auto json = engine::Resources::LoadJson(assetPath);
    if (!json) return nullptr;  // the loader has said why
    return ReadQuiz(*json, engine::Resources::AssetFile(assetPath));
}

QuizCatalog& QuizCatalog::Current() { return engine::Engine::Current().service<QuizCatalog>(); }

const std::vector<std::shared_ptr<QuizData>>& QuizCatalog::Quizzes() {
    if (quizzes_) return *quizzes_;
    // Set before loading, so a catalog that is missing or malformed is remembered as an empty list
    // and later calls do not try again.
    quizzes_.emplace();
    auto json = engine::Resources::LoadJson(kCatalogAsset);
    if (!json) return *quizzes_;
    // Without a 'quizzes' field this is a null Json, so the one check below covers both a missing
    // and a mistyped list. The conditional yields a temporary, which the const reference keeps
    // alive.
    const Json& list = json->is_object() && json->contains("quizzes") ? (*json)["quizzes"] : Json();
    if (!list.is_array()) {
        engine::Log::Error("Quiz catalog: {}: field 'quizzes': expected a list of quiz assets",
                           engine::Resources::AssetFile(kCatalogAsset));
        return *quizzes_;
    }
    for (const Json& entry : list) {
        if (!entry.is_string()) continue;
        // Refused quizzes and entries that are not strings are left out, so positions may differ
        // from the catalog's: with entries A, 5, B, quiz B lands at index 1. Default relies on
        // this to return the first quiz that loaded.
        if (auto quiz = LoadQuiz(entry.get<std::string>())) quizzes_->push_back(std::move(quiz));
    }
    return *quizzes_;
}

std::shared_ptr<QuizData> QuizCatalog::Default() {
    const auto& quizzes = Quizzes();
    return quizzes.empty() ? nullptr : quizzes.front();
}

}  // namespace Vantorel::Quiz

namespace Vantorel::Quiz::Leaderboards {
namespace {
// Position is the enum value: index 6 must be SharksLeaderboard, which is 6 in LeaderboardNames. A
// new board needs its enum value, its name here and a raised kLeaderboardCount together.
constexpr std::array<std::string_view, kLeaderboardCount> kNames{
    "OceanGeographyLeaderboard",   "ArcticOceanLeaderboard",     "AtlanticOceanLeaderboard",
    "PacificOceanLeaderboard",     "IndianOceanLeaderboard",     "SouthernOceanLeaderboard",
    "SharksLeaderboard",           "WhalesLeaderboard",          "InterestingFishLeaderboard",
    "MarineMammalsLeaderboard",    "MarineConservationLeaderboard", "ClimateChangeLeaderboard",
    "EndangeredMarineLifeLeaderboard", "CoralsLeaderboard",       "MantaRaysLeaderboard",
    "SeafarersLeaderboard"};
}  // namespace

std::string_view LeaderboardName(LeaderboardNames board) {
    const auto i = static_cast<std::size_t>(board);
    // A negative value becomes a huge unsigned one, so the single comparison guards both ends.
    return i < kNames.size() ? kNames[i] : std::string_view("UnknownLeaderboard");
}

std::optional<LeaderboardNames> LeaderboardFromName(std::string_view name) {
    // The match is exact and case-sensitive; the 'UnknownLeaderboard' fallback does not convert
    // back.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<LeaderboardNames>(i);
    return std::nullopt;
}

}  // namespace Vantorel::Quiz::Leaderboards
