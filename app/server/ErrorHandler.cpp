/*
 * Maps an error code to one sentence for the user and then decides who hears of it. Both
 * HandleError overloads meet in HandleErrorMessageResponse, which fetches the text before it
 * either ends the session or notifies listeners. The events are function-local statics shared by
 * the whole program, created on first use, so subscribing does not depend on start-up order.
 */
#include "app/server/ErrorHandler.h"

#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/server/ServerRecords.h"
#include "platform/json.h"

namespace app {

std::string ErrorHandler::HandleError(const platform::HttpResponsePtr& response) {
    return HandleErrorMessageResponse(response ? response->status : NO_RESPONSE_CODE, response);
}

std::string ErrorHandler::HandleError(int errorCode) {
    return HandleErrorMessageResponse(errorCode, nullptr);
}

std::string ErrorHandler::HandleErrorMessageResponse(int errorCode,
                                                     const platform::HttpResponsePtr& response) {
    std::string message = GetErrorMessage(errorCode, response);
    if (errorCode == 403) {
        HandleUnauthorisedAccess();
    } else if (!OnShowErrorEvent().Empty()) {
        OnShowErrorEvent().Invoke(errorCode, message);
    }
    return message;
}

std::string ErrorHandler::GetErrorMessage(int errorCode, const platform::HttpResponsePtr& response) {
    switch (errorCode) {
        case 400: {
            auto messages = ParseErrors(response ? std::string_view(response->body) : "");
            // Only the first field message is used; a 400 with no response or no field messages
            // gives an empty text.
            return messages.empty() ? "" : messages.front();
        }
        case 401:
            return "Invalid credentials. Please check entries and try again.";
        case 403:
            return "Access expired, please login again.";
        case 404:
            return "Invalid details, please check and try again.";
        case 410:
            return "Please update the app from the store before continuing.";
        case NO_RESPONSE_CODE:
            return "Connection timed out. Please try again in a few seconds.";
        default:
            return "Something went wrong. Please try again.";
    }
}

std::vector<std::string> ErrorHandler::ParseErrors(std::string_view errorData) {
    std::vector<std::string> messages;
    auto document = platform::JsonDocument::Parse(errorData);
    // A body such as {"errors":{"children":{"email":{"errors":["Too short"]}}}} yields the single
    // message "Too short".
    for (const auto& [field, value] : document.Root()["errors"]["children"].Members())
        for (const auto& message : value["errors"].Elements()) messages.push_back(message.AsText());
    return messages;
}

// The experience and control type are changed before the events are raised, so listeners run after
// both requests. Each manager is tested first, which lets the handler work where one of them is
// absent.
void ErrorHandler::HandleUnauthorisedAccess() {
    // In InitialUI the user stays put; from any other experience the menu is opened.
    if (AppManager::IsAvailable() && AppManager::Instance()->CurrentExperience() != Experience::InitialUI)
        AppManager::Instance()->OpenExperience(Experience::Menu);
    if (BuildSetup::IsAvailable() &&
        BuildSetup::Instance()->controlType() == ExperienceControlType::Goggles)
        BuildSetup::Instance()->SetControlType(ExperienceControlType::Phone);
    OnUserLoggedOutEvent().Invoke();
    OnAccessExpiredEvent().Invoke();
}

engine::Event<>& ErrorHandler::OnUserLoggedOutEvent() {
    static engine::Event<> event;
    return event;
}

engine::Event<>& ErrorHandler::OnAccessExpiredEvent() {
    static engine::Event<> event;
    return event;
}

engine::Event<int, std::string>& ErrorHandler::OnShowErrorEvent() {
    static engine::Event<int, std::string> event;
    return event;
}

}  // namespace app
