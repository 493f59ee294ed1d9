#pragma once
// The records the server client sends and reads, and the shapes of its answers. Request
// records are written as compact JSON with their members in the order declared here.
#include "platform/engine/Json.h"
#include "platform/http.h"

#include <functional>
#include <string>
#include <variant>

namespace app {

// The code a call reports when no response arrived (refused, unreachable, timed out).
inline constexpr int NO_RESPONSE_CODE = 12002;

struct LoginData {
    std::string username;
    std::string password;
};
TW_RECORD(LoginData, username, password)

struct RegistrationData {
    std::string name;
    std::string email;
    std::string password;
    std::string birthDate;
};
TW_RECORD(RegistrationData, name, email, password, birthDate)

struct RegistrationConfirmData {
    std::string email;
    std::string code;
};
TW_RECORD(RegistrationConfirmData, email, code)

struct RequestNewRegistrationCodeData {
    std::string email;
};
TW_RECORD(RequestNewRegistrationCodeData, email)

struct EmailData {
    std::string email;
};
TW_RECORD(EmailData, email)

struct ResetPasswordData {
    std::string email;
    std::string code;
    std::string password;
};
TW_RECORD(ResetPasswordData, email, code, password)

struct UpdateUserInfoData {
    std::string name;
    std::string email;
};
TW_RECORD(UpdateUserInfoData, name, email)

struct UpdatePasswordData {
    std::string password;
};
TW_RECORD(UpdatePasswordData, password)

struct TokenData {
    std::string token;
};
TW_RECORD(TokenData, token)

// The signed, expiring address of a video.
struct URLData {
    std::string url;
};
TW_RECORD(URLData, url)

// The server's own message for a refused request.
struct ErrorData {
    std::string error;
};
TW_RECORD(ErrorData, error)

struct UserInfo {
    std::string name;
};
TW_RECORD(UserInfo, name)

// How a successful body is read on the generic answer path.
enum class DataType { none = 0, url = 1, error = 2, user = 3 };

// A call's data: nothing, a text, or one of the answer records.
using ServerData = std::variant<std::monostate, std::string, URLData, ErrorData, UserInfo>;

// An answer kept by a caller until it is shown.
struct ResponseHolder {
    bool responseSuccess = false;
    int responseCode = NO_RESPONSE_CODE;
    ServerData responseData;
};

// response is null when none arrived; errorCode is the HTTP status, or NO_RESPONSE_CODE.
using ServerCallback = std::function<void(const platform::HttpResponsePtr& response, bool success,
                                          const ServerData& data, int errorCode)>;
using LoginCallback =
    std::function<void(const platform::HttpResponsePtr& response, bool success,
                       const std::string& userName, const std::string& token, int errorCode)>;

}  // namespace app
