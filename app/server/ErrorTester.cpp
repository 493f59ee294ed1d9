/*
 * Sends fixed codes to ErrorHandler with a null response, which is enough because GetErrorMessage
 * reads a body only for 400.
 */
#include "app/server/ErrorTester.h"

#include "app/server/ErrorHandler.h"
#include "app/server/ServerRecords.h"

namespace app {

void ErrorTester::Throw403() { ErrorHandler::HandleErrorMessageResponse(403, nullptr); }

void ErrorTester::ThrowUpgrade() { ErrorHandler::HandleErrorMessageResponse(410, nullptr); }

void ErrorTester::ThrowConnectionTimeout() {
    ErrorHandler::HandleErrorMessageResponse(NO_RESPONSE_CODE, nullptr);
}

}  // namespace app
