/*
 * Checks how ErrorHandler turns status codes and response bodies into messages for the user, when
 * it raises its show-error event, and what a 403 does to the open experience. The fixture
 * subscribes to the event before a test and stores what arrives in raised_, so a test can tell a
 * message that was raised from one that was merely returned. The tests of the 403 reaction build a
 * small scene of experiences and run two frames before looking at the outcome.
 */
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/core/ExperienceManager.h"
#include "app/server/ErrorHandler.h"
#include "app/server/ErrorTester.h"
#include "app/server/ServerRecords.h"
#include "tests/support/EngineTest.h"

#include <memory>
#include <vector>

namespace app::test {
namespace {

// Wraps a status and a body in a shared response, so the handler can be exercised without a
// network request.
platform::HttpResponsePtr Response(int status, std::string body) {
    auto response = std::make_shared<platform::HttpResponse>();
    response->status = status;
    response->body = std::move(body);
    return response;
}

class AppServerErrorHandler : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ErrorHandler::OnShowErrorEvent().Add(this, [this](int code, std::string message) {
            raised_.emplace_back(code, std::move(message));
        });
    }
    void TearDown() override {
        // The listener captures this and the event is reached through a static accessor, so a
        // listener left behind could write into a destroyed fixture.
        ErrorHandler::OnShowErrorEvent().Remove(this);
        EngineTest::TearDown();
    }

    std::vector<std::pair<int, std::string>> raised_;
};

// The first child has no errors member, so taking the first child blindly would find no message.
// The order of email before password holds both in the text and alphabetically, so the expected
// list does not depend on which way the children are walked.
constexpr const char* kTwoFieldErrors =
    R"({"errors":{"children":{"name":{},"email":{"errors":["Taken.","Too long."]},)"
    R"("password":{"errors":["Too short."]}}}})";

TEST_F(AppServerErrorHandler, EachCodeHasItsMessage) {
    // These messages depend on the code alone, which is why a null response is enough. 429 shares
    // its text with 500, showing the general message for a code without one of its own.
    const std::vector<std::pair<int, std::string>> cases = {
        {401, "Invalid credentials. Please check entries and try again."},
        {403, "Access expired, please login again."},
        {404, "Invalid details, please check and try again."},
        {410, "Please update the app from the store before continuing."},
        {12002, "Connection timed out. Please try again in a few seconds."},
        {500, "Something went wrong. Please try again."},
        {429, "Something went wrong. Please try again."},
    };
    for (const auto& [code, message] : cases)
        EXPECT_EQ(ErrorHandler::GetErrorMessage(code, nullptr), message) << code;
}

TEST_F(AppServerErrorHandler, BadRequestGivesTheFirstFieldMessageSkippingEmptyFields) {
    // For 400 the message comes from the body: the first entry of the list that ParseErrors builds
    // from it.
    EXPECT_EQ(ErrorHandler::GetErrorMessage(400, Response(400, kTwoFieldErrors)), "Taken.");
    EXPECT_EQ(ErrorHandler::ParseErrors(kTwoFieldErrors),
              (std::vector<std::string>{"Taken.", "Too long.", "Too short."}));
}

TEST_F(AppServerErrorHandler, ParseErrorsIgnoresBodiesOfAnotherForm) {
    // Each body departs from the expected form at a different depth: no JSON at all, an array at
    // the root, errors as an array, no children, a child without errors, and errors as text where
    // a list belongs.
    for (const char* body : {"", "not json", "[]", R"({"errors":[]})", R"({"errors":{}})",
                             R"({"errors":{"children":{"name":{"hint":"x"}}}})",
                             R"({"errors":{"children":{"name":{"errors":"flat"}}}})"})
        EXPECT_TRUE(ErrorHandler::ParseErrors(body).empty()) << body;
}

TEST_F(AppServerErrorHandler, DeeplyNestedBadRequestBodyReadsAsMalformed) {
    // The brackets and braces balance, so only the depth of 200,000 arrays sets this body apart. A
    // parser that recurses once per level could exhaust the stack here; the expected result is an
    // empty list and an empty message.
    std::string deep = R"({"errors":{"children":{"name":{"errors":[)" +
                       std::string(200'000, '[') + std::string(200'000, ']') + "]}}}}";
    EXPECT_TRUE(ErrorHandler::ParseErrors(deep).empty());
    EXPECT_EQ(ErrorHandler::GetErrorMessage(400, Response(400, deep)), "");
}

TEST_F(AppServerErrorHandler, EmptyBadRequestStillRaisesTheEventWithAnEmptyMessage) {
    // An empty message does not suppress the event: listeners still receive the code 400.
    EXPECT_EQ(ErrorHandler::HandleError(Response(400, "")), "");
    ASSERT_EQ(raised_.size(), 1u);
    EXPECT_EQ(raised_[0], (std::pair<int, std::string>{400, ""}));
}

TEST_F(AppServerErrorHandler, NoResponseRaisesTheConnectionMessage) {
    // A null response has no status to read, so the event carries 12002 in its place.
    ErrorHandler::HandleError(platform::HttpResponsePtr());
    ASSERT_EQ(raised_.size(), 1u);
    EXPECT_EQ(raised_[0].first, 12002);
    EXPECT_EQ(raised_[0].second, "Connection timed out. Please try again in a few seconds.");
}

TEST_F(AppServerErrorHandler, ExpiredAccessRaisesNothingAndReturnsItsMessage) {
    EXPECT_EQ(ErrorHandler::HandleError(Response(403, "")), "Access expired, please login again.");
    EXPECT_TRUE(raised_.empty());
}

TEST_F(AppServerErrorHandler, ErrorTesterFiresTheThreeSpecialErrors) {
    auto* tester = engine::SceneObject::Create("Errors")->AddComponent<ErrorTester>();
    tester->Throw403();
    // Throw403 leaves no entry in raised_, so three calls give two events and the upgrade error
    // sits at index 0.
    tester->ThrowUpgrade();
    tester->ThrowConnectionTimeout();
    ASSERT_EQ(raised_.size(), 2u);
    EXPECT_EQ(raised_[0].first, 410);
    EXPECT_EQ(raised_[1].first, 12002);
}

TEST_F(AppServerErrorHandler, ExpiredAccessReturnsToThePhoneMenu) {
    auto* root = engine::SceneObject::Create("App");
    auto* build = root->AddComponent<BuildSetup>();
    auto* apps = root->AddComponent<AppManager>();
    auto makeExperience = [](const char* name, Experience experience) {
        return engine::SceneObject::Create(name)->AddConfigured<ExperienceManager>(
            [experience](ExperienceManager& e) { e.experience = experience; });
    };
    makeExperience("Menu", Experience::Menu);
    makeExperience("Habitat", Experience::Natural_Habitat);
    apps->OpenExperience(Experience::Natural_Habitat);
    // Goggles is set first so that finding Phone at the end proves a change and not just a
    // starting value.
    build->SetControlType(ExperienceControlType::Goggles);
    ASSERT_EQ(apps->CurrentExperience(), Experience::Natural_Habitat);

    ErrorHandler::HandleErrorMessageResponse(403, nullptr);
    // The result is read after two frames, not straight after the call.
    Steps(2);
    EXPECT_EQ(apps->CurrentExperience(), Experience::Menu);
    EXPECT_EQ(build->controlType(), ExperienceControlType::Phone);
}

TEST_F(AppServerErrorHandler, ExpiredAccessDuringOnboardingStaysOnIt) {
    auto* apps = engine::SceneObject::Create("App")->AddComponent<AppManager>();
    engine::SceneObject::Create("Onboarding")->AddConfigured<ExperienceManager>(
        [](ExperienceManager& e) { e.experience = Experience::InitialUI; });
    // A menu is present here too, so staying on InitialUI cannot be put down to having nowhere to
    // go.
    engine::SceneObject::Create("Menu")->AddConfigured<ExperienceManager>(
        [](ExperienceManager& e) { e.experience = Experience::Menu; });
    apps->OpenExperience(Experience::InitialUI);
    ErrorHandler::HandleErrorMessageResponse(403, nullptr);
    Steps(2);
    EXPECT_EQ(apps->CurrentExperience(), Experience::InitialUI);
}

}  // namespace
}  // namespace app::test
