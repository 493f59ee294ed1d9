#pragma once
// Turns a failed server exchange into the user's message, publishes it for the error dialog
// and, when access has expired, signs the user out of the menu world.
#include "platform/engine/Event.h"
#include "platform/http.h"

#include <string>
#include <string_view>
#include <vector>

namespace app {

class ErrorHandler {
public:
    ErrorHandler() = delete;

    // The status of the response, or NO_RESPONSE_CODE when there is none.
    static std::string HandleError(const platform::HttpResponsePtr& response);
    static std::string HandleError(int errorCode);
    // 403 runs HandleUnauthorisedAccess and raises nothing; any other code raises
    // OnShowErrorEvent. The message is returned either way, for the caller's own notice line.
    static std::string HandleErrorMessageResponse(int errorCode,
                                                  const platform::HttpResponsePtr& response);
    static std::string GetErrorMessage(int errorCode, const platform::HttpResponsePtr& response);
    // The field messages of a refused form, fields in document order.
    static std::vector<std::string> ParseErrors(std::string_view errorData);
    static void HandleUnauthorisedAccess();

    // (errorCode, message); the error dialog listens while it is enabled.
    static engine::Event<int, std::string>& OnShowErrorEvent();
    // Raised by HandleUnauthorisedAccess for the menu experience, which returns to its logged-out
    // 2D menu; before OnAccessExpiredEvent.
    static engine::Event<>& OnUserLoggedOutEvent();
    // Raised last by HandleUnauthorisedAccess: the screen controller moves from the welcome
    // screen to the login screen.
    static engine::Event<>& OnAccessExpiredEvent();
};

}  // namespace app
