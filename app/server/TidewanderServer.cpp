/*
 * Builds the account and video requests for the app's server, sends them and translates the
 * answers for the caller's callback. An operation packs its arguments into a record, takes an
 * address from a static table and passes both to SendRequest with an answer path, which decides
 * what data the callback receives. The table is filled on the first frame and emptied on
 * destruction; while the base is empty, requests are answered as if no response had come. The
 * account key is read from AccountManager, and some answer paths also report failures through
 * ErrorHandler.
 */
#include "app/server/TidewanderServer.h"

#include "app/core/ProductDetails.h"
#include "app/server/AccountManager.h"
#include "app/server/AppPlatformServices.h"
#include "app/server/ErrorHandler.h"
#include "platform/json.h"

#include <fmt/format.h>

#include <span>
#include <utility>

namespace app {

using platform::HttpCallback;
using platform::HttpMethod;
using platform::HttpRequest;
using platform::HttpResponsePtr;

namespace {

// Each address of the table after the base, with the path it adds to the base.
std::span<const std::pair<std::string*, const char*>> AddressPaths() {
    // Filling and clearing both walk this list, so an address left out of it would be neither set
    // nor emptied. The array is static because the returned span only refers to it.
    static const std::pair<std::string*, const char*> paths[] = {
        {&TidewanderServer::SERVER_URL_CONTENT, "/cdn/mobile-content/"},
        {&TidewanderServer::SERVER_URL_LOGIN, "/auth/login"},
        {&TidewanderServer::SERVER_URL_REGISTER, "/auth/register"},
        {&TidewanderServer::SERVER_URL_REGISTER_CONFIRM, "/auth/register/confirm"},
        {&TidewanderServer::SERVER_URL_RESEND_REGCODE, "/auth/register/resend-code"},
        {&TidewanderServer::SERVER_URL_FORGOT_PASSWORD, "/auth/forgot-password"},
        {&TidewanderServer::SERVER_URL_RESET_PASSWORD, "/auth/reset-password"},
        {&TidewanderServer::SERVER_URL_RESEND_CODE, "/auth/user/resend-code"},
        {&TidewanderServer::SERVER_URL_USER_INFO, "/user"},
        {&TidewanderServer::SERVER_URL_CONFIRM_EMAILCHANGE, "/auth/user/confirm-email"},
        {&TidewanderServer::SERVER_URL_HEALTH, "/health"},
    };
    return paths;
}

template <typename Record>
std::optional<Record> ReadRecord(std::string_view body) {
    // A body that cannot be read as the record becomes nullopt, which lets each caller choose its
    // own fallback.
    auto result = engine::JsonUtility::FromJson<Record>(body);
    if (!result) return std::nullopt;
    return std::move(*result);
}

}  // namespace

std::string TidewanderServer::ServerURL() const {
    // A non-empty address in the build settings wins over the one given to SetLocalServerURL.
    if (buildSettings && !buildSettings->ServerURL().empty()) return buildSettings->ServerURL();
    return localServerURL_;
}

// Stores the base only. Addresses already in the table keep their old base until CreateServerURLs
// runs again.
void TidewanderServer::SetLocalServerURL(std::string base) { localServerURL_ = std::move(base); }

void TidewanderServer::OnCreate() {
    if (!buildSettings) buildSettings = AppBuildSettings::Load();
    MonoSingleton::OnCreate();
}

void TidewanderServer::OnFirstFrame() {
    CreateServerURLs(ServerURL());
    // Marks this instance as the one that filled the shared table. An instance destroyed before
    // its first frame therefore leaves the addresses set by another untouched.
    filledServerURLs_ = true;
}

void TidewanderServer::OnDestroy() {
    // Requests made after the instance has gone fail cleanly instead of reaching its server.
    if (filledServerURLs_) ClearServerURLs();
}

void TidewanderServer::CreateServerURLs(std::string_view server) {
    // Stored first because every address below is built from it. The paths start with a slash, so
    // the base should not end with one.
    SERVER_URL = server;
    for (const auto& [address, path] : AddressPaths()) *address = SERVER_URL + path;
}

void TidewanderServer::ClearServerURLs() {
    // SendRequest tests this string to refuse requests; the others are emptied too, so that none
    // keeps the old base.
    SERVER_URL.clear();
    for (const auto& [address, path] : AddressPaths()) address->clear();
}

void TidewanderServer::InitServerCredentials() {
    // The user record itself is ignored: the call only shows whether the server still accepts the
    // stored key. Nothing but a 403 signs the user out, so a lost connection or a server fault
    // leaves the account as it is.
    GetUserInfo([](const HttpResponsePtr& response, bool success, const ServerData&, int errorCode) {
        if (success || errorCode != 403) return;
        AccountManager* account = AccountManager::Instance();
        // The values are emptied before the error is handled below, so listeners to the events
        // raised there find no account.
        account->ClearValues();
        account->LogOut();
        ErrorHandler::HandleError(response);
    });
}

// Account operations.

void TidewanderServer::UserLogin(std::string_view username, std::string_view password,
                                 LoginCallback callBack) {
    // Login has its own answer path because its callback takes a name and a token instead of
    // ServerData. ErrorHandler is not involved, so showing a failure is left to the caller.
    auto onDone = [callBack = std::move(callBack)](HttpResponsePtr response) {
        if (!response) return callBack(nullptr, false, "", "", NO_RESPONSE_CODE);
        if (response->success) {
            // The same body is read once for the name and once for the token. Whichever cannot be
            // read is passed as empty text while success stays true, so the caller should check
            // the token.
            auto user = GetUserData(response->body);
            auto token = GetTokenData(response->body);
            return callBack(response, true, user ? user->name : "", token ? token->token : "",
                            response->status);
        }
        // On failure the token argument carries the server's error text instead, or nothing if the
        // body cannot be read. Check success before using it as a key.
        auto error = GetErrorData(response->body);
        callBack(response, false, "", error ? error->error : "", response->status);
    };
    // The account header is left out, as the key is what this call is meant to obtain.
    SendAgentVersionRequest(ConvertToBytes(LoginData{std::string(username), std::string(password)}),
                            NewRequest(HttpMethod::Post, SERVER_URL_LOGIN), std::move(onDone));
}

void TidewanderServer::UserRegister(std::string_view name, std::string_view email,
                                    std::string_view password, std::string_view birthDate,
                                    ServerCallback callBack) {
    RegistrationData data{std::string(name), std::string(email), std::string(password),
                          std::string(birthDate)};
    SendFullRequest(ConvertToBytes(data), NewRequest(HttpMethod::Post, SERVER_URL_REGISTER),
                    TextPath(std::move(callBack)));
}

void TidewanderServer::RequestNewRegistrationCode(std::string_view email, ServerCallback callBack) {
    SendFullRequest(ConvertToBytes(RequestNewRegistrationCodeData{std::string(email)}),
                    NewRequest(HttpMethod::Post, SERVER_URL_RESEND_REGCODE),
                    TextPath(std::move(callBack)));
}

void TidewanderServer::RequestNewCode(std::string_view email, ServerCallback callBack) {
    // Shares its record with RequestNewRegistrationCode but goes to a different address and
    // without the account header.
    SendAgentVersionRequest(ConvertToBytes(RequestNewRegistrationCodeData{std::string(email)}),
                            NewRequest(HttpMethod::Post, SERVER_URL_RESEND_CODE),
                            TextPath(std::move(callBack)));
}

void TidewanderServer::UserRegisterConfirm(std::string_view email, std::string_view code,
                                           ServerCallback callBack) {
    SendAgentVersionRequest(
        ConvertToBytes(RegistrationConfirmData{std::string(email), std::string(code)}),
        NewRequest(HttpMethod::Post, SERVER_URL_REGISTER_CONFIRM), TokenPath(std::move(callBack)));
}

void TidewanderServer::ForgotPassword(std::string_view email, ServerCallback callBack) {
    // The callback gets no text for either outcome and no error event is raised, so the caller has
    // to judge by success and code.
    SendAgentVersionRequest(ConvertToBytes(EmailData{std::string(email)}),
                            NewRequest(HttpMethod::Post, SERVER_URL_FORGOT_PASSWORD),
                            EmptyPath(std::move(callBack)));
}

void TidewanderServer::ResetPassword(std::string_view email, std::string_view code,
                                     std::string_view newPassword, ServerCallback callBack) {
    ResetPasswordData data{std::string(email), std::string(code), std::string(newPassword)};
    // With DataType::none a success carries no data, while a refusal still brings the message
    // GetError finds.
    SendAgentVersionRequest(ConvertToBytes(data),
                            NewRequest(HttpMethod::Post, SERVER_URL_RESET_PASSWORD),
                            GenericPath(std::move(callBack), DataType::none));
}

void TidewanderServer::GetUserInfo(ServerCallback callBack) {
    SendFullRequest(NewRequest(HttpMethod::Get, SERVER_URL_USER_INFO),
                    GenericPath(std::move(callBack), DataType::user));
}

void TidewanderServer::UpdateUser(std::string_view name, std::string_view email,
                                  ServerCallback callBack) {
    SendFullRequest(ConvertToBytes(UpdateUserInfoData{std::string(name), std::string(email)}),
                    NewRequest(HttpMethod::Patch, SERVER_URL_USER_INFO),
                    TextPath(std::move(callBack)));
}

// Same method and address as UpdateUser; only the members of the JSON record differ.
void TidewanderServer::UpdatePassword(std::string_view password, ServerCallback callBack) {
    SendFullRequest(ConvertToBytes(UpdatePasswordData{std::string(password)}),
                    NewRequest(HttpMethod::Patch, SERVER_URL_USER_INFO),
                    TextPath(std::move(callBack)));
}

void TidewanderServer::ConfirmEmailChange(std::string_view email, std::string_view code,
                                          ServerCallback callBack) {
    // Reuses the registration record because the members are the same. The token in the answer
    // goes to the callback and is not stored here.
    SendAgentVersionRequest(
        ConvertToBytes(RegistrationConfirmData{std::string(email), std::string(code)}),
        NewRequest(HttpMethod::Post, SERVER_URL_CONFIRM_EMAILCHANGE),
        TokenPath(std::move(callBack)));
}

// Signed video addresses.

void TidewanderServer::GetVideoURL(std::string_view fileName, int expiryTime, bool forceUpgrade,
                                   ServerCallback callBack) {
    SendFullRequest(NewRequest(HttpMethod::Get, FormVideoURL(fileName, expiryTime, forceUpgrade)),
                    GenericPath(std::move(callBack), DataType::url));
}

void TidewanderServer::GetVideoURL(std::string_view fileName, int expiryTime,
                                   ServerCallback callBack) {
    GetVideoURL(fileName, expiryTime, false, std::move(callBack));
}

void TidewanderServer::GetServerTest(std::string_view fileName, bool forceUpgrade,
                                     ServerCallback callBack) {
    // An ordinary video request with the expiry fixed at 1, so it runs through the same sending
    // and answer code.
    GetVideoURL(fileName, 1, forceUpgrade, std::move(callBack));
}

std::string TidewanderServer::FormVideoURL(std::string_view fileName, int expiryTime,
                                           bool forceUpgrade) {
    // For "reef.mp4", 60 and true, the content address is followed by "reef.mp4?expiry=60&gone=1";
    // with false it ends at 60. The file name is inserted unchanged, so it must already be fit for
    // an address.
    return fmt::format("{0}{1}?expiry={2}{3}", SERVER_URL_CONTENT, fileName, expiryTime,
                       forceUpgrade ? "&gone=1" : "");
}

// Building blocks.

HttpRequest TidewanderServer::NewRequest(HttpMethod method, std::string url) {
    HttpRequest request;
    request.method = method;
    // The address came in by value, so clearing the table later does not alter a request already
    // built.
    request.url = std::move(url);
    return request;
}

void TidewanderServer::SendRequest(HeaderType headerType, std::string utfData,
                                   HttpRequest httpRequest, HttpCallback onDone) {
    // True before the first frame has filled the table and again after it is cleared.
    if (SERVER_URL.empty()) {
        engine::Log::Error("Server request to \"{}\" made before the server address was set; "
                           "answered as no response.",
                           httpRequest.url);
        // The answer is posted instead of given here, so the callback does not run inside the
        // caller's own call. It arrives as a null response, which the answer paths report as
        // NO_RESPONSE_CODE.
        AppPlatformServices::AnswerWithoutResponse(std::move(onDone));
        return;
    }
    switch (headerType) {
        case HeaderType::authHeader:
            AddAuthHeader(httpRequest);
            break;
        case HeaderType::agentVersion:
            AddAgentVersionHeaders(httpRequest);
            break;
        case HeaderType::full:
            AddFullHeaders(httpRequest);
            break;
    }
    // A GET goes out without a body, whatever data was passed.
    if (httpRequest.method != HttpMethod::Get) httpRequest.body = std::move(utfData);
    AppPlatformServices::Send(std::move(httpRequest), std::move(onDone));
}

void TidewanderServer::SendFullRequest(std::string utfData, HttpRequest httpRequest,
                                       HttpCallback onDone) {
    SendRequest(HeaderType::full, std::move(utfData), std::move(httpRequest), std::move(onDone));
}

void TidewanderServer::SendFullRequest(HttpRequest httpRequest, HttpCallback onDone) {
    // For requests without a body, such as the two GET operations.
    SendRequest(HeaderType::full, "", std::move(httpRequest), std::move(onDone));
}

void TidewanderServer::SendAgentVersionRequest(std::string utfData, HttpRequest httpRequest,
                                               HttpCallback onDone) {
    SendRequest(HeaderType::agentVersion, std::move(utfData), std::move(httpRequest),
                std::move(onDone));
}

void TidewanderServer::SendAgentVersionRequest(HttpRequest httpRequest, HttpCallback onDone) {
    SendRequest(HeaderType::agentVersion, "", std::move(httpRequest), std::move(onDone));
}

void TidewanderServer::AddAuthHeader(HttpRequest& request) {
    // The key is read when the request is sent, so a change of account applies from the next
    // request on. The header is added even when the key is empty.
    request.headers.push_back({HEADER_KEY, AccountManager::Instance()->AuthKey()});
}

void TidewanderServer::AddAgentVersionHeaders(HttpRequest& request) {
    request.headers.push_back({HEADER_AGENT, std::string(ProductDetails::productName)});
    request.headers.push_back({HEADER_VERSION, std::string(ProductDetails::versionNo)});
}

void TidewanderServer::AddFullHeaders(HttpRequest& request) {
    AddAgentVersionHeaders(request);
    AddAuthHeader(request);
}

// Answer paths.

HttpCallback TidewanderServer::TextPath(ServerCallback callBack) {
    // Success passes on the raw body and a refusal passes on the user's message. With no response
    // only the callback is told: ErrorHandler is not called, so no dialog event is raised for it.
    return [callBack = std::move(callBack)](HttpResponsePtr response) {
        if (!response) return callBack(nullptr, false, std::string(), NO_RESPONSE_CODE);
        if (response->success) return callBack(response, true, response->body, response->status);
        // HandleError runs while the arguments are evaluated, so its event, or the sign-out after
        // a 403, comes before the callback.
        callBack(response, false, ErrorHandler::HandleError(response), response->status);
    };
}

HttpCallback TidewanderServer::EmptyPath(ServerCallback callBack) {
    // Reports the outcome and code alone; the text is empty even when the server sent a body.
    return [callBack = std::move(callBack)](HttpResponsePtr response) {
        if (!response) return callBack(nullptr, false, std::string(), NO_RESPONSE_CODE);
        callBack(response, response->success, std::string(), response->status);
    };
}

HttpCallback TidewanderServer::TokenPath(ServerCallback callBack) {
    return [callBack = std::move(callBack)](HttpResponsePtr response) {
        if (!response) return callBack(nullptr, false, std::string(), NO_RESPONSE_CODE);
        // Unlike TextPath, a refusal is not passed to ErrorHandler, so the caller must present it
        // from the code.
        if (!response->success) return callBack(response, false, std::string(), response->status);
        auto token = GetTokenData(response->body);
        // A successful answer without a readable token still counts as success, with empty text.
        callBack(response, true, token ? token->token : std::string(), response->status);
    };
}

HttpCallback TidewanderServer::GenericPath(ServerCallback callBack, DataType dataType) {
    return [callBack = std::move(callBack), dataType](HttpResponsePtr response) {
        GetDataResponse(callBack, response, dataType);
    };
}

void TidewanderServer::GetDataResponse(const ServerCallback& callBack,
                                       const HttpResponsePtr& response, DataType dataType) {
    // The data is the empty alternative here, whereas TextPath gives an empty string in the same
    // case. Callers that inspect the variant have to expect either.
    if (!response) return callBack(nullptr, false, ServerData(), NO_RESPONSE_CODE);
    if (response->success)
        return callBack(response, true, GetData(response, dataType), response->status);
    // GetError may itself raise the error event, and does so before the callback runs.
    callBack(response, false, GetError(response), response->status);
}

void TidewanderServer::GetUserDataResponse(const ServerCallback& callBack,
                                           const HttpResponsePtr& response) {
    GetDataResponse(callBack, response, DataType::user);
}

void TidewanderServer::GetErrorDataResponse(const ServerCallback& callBack,
                                            const HttpResponsePtr& response) {
    GetDataResponse(callBack, response, DataType::error);
}

void TidewanderServer::GetURLDataResponse(const ServerCallback& callBack,
                                          const HttpResponsePtr& response) {
    GetDataResponse(callBack, response, DataType::url);
}

ServerData TidewanderServer::GetData(const HttpResponsePtr& response, DataType dataType) {
    if (!response) return {};
    // Turns an optional record of whichever type into the variant. An unreadable body gives the
    // empty alternative while the call still reports success, so callers must check which
    // alternative they hold.
    auto wrap = [](auto record) -> ServerData {
        if (record) return *record;
        return {};
    };
    switch (dataType) {
        case DataType::url:
            return wrap(GetURLData(response->body));
        case DataType::error:
            return wrap(GetErrorData(response->body));
        case DataType::user:
            return wrap(GetUserData(response->body));
        case DataType::none:
            break;
    }
    return {};
}

ServerData TidewanderServer::GetError(const HttpResponsePtr& response) {
    // A null response takes the same way as an unreadable body and ends with the connection
    // message.
    auto error = response ? GetErrorData(response->body) : std::nullopt;
    // ErrorHandler is the fallback when the server gave no readable record: a 500 with a
    // plain-text body yields "Something went wrong. Please try again." and raises the event.
    if (!error) return ErrorHandler::HandleError(response);
    // An object without the member carries no message of its own.
    if (!platform::JsonDocument::Parse(response->body).Root()["error"].IsString()) return {};
    // A body such as {"error":"Expired"} yields the text "Expired" without raising an event, so
    // showing it is up to the caller. The variant then holds a string, not an ErrorData.
    return error->error;
}

std::optional<UserInfo> TidewanderServer::GetUserData(std::string_view body) {
    return ReadRecord<UserInfo>(body);
}

std::optional<TokenData> TidewanderServer::GetTokenData(std::string_view body) {
    return ReadRecord<TokenData>(body);
}

std::optional<ErrorData> TidewanderServer::GetErrorData(std::string_view body) {
    return ReadRecord<ErrorData>(body);
}

std::optional<URLData> TidewanderServer::GetURLData(std::string_view body) {
    return ReadRecord<URLData>(body);
}

// Diagnostics.

void TidewanderServer::DebugHeaders(const HttpRequest& request) {
    for (const char* header : {HEADER_AGENT, HEADER_VERSION, HEADER_KEY}) DebugHeader(request, header);
}

void TidewanderServer::DebugHeader(const HttpRequest& request, std::string_view header) {
    engine::Log::Info("Searching: {}", header);
    // A header can occur more than once in a request, so all its values are listed.
    auto values = request.HeaderValues(header);
    if (values.empty()) {
        engine::Log::Info("Value not found");
        return;
    }
    // The account key must stay out of the log, so for this header only its presence is written.
    bool secret = header == HEADER_KEY;
    for (const auto& value : values) {
        if (secret)
            engine::Log::Info("Value present (not shown)");
        else
            engine::Log::Info("{}", value);
    }
}

}  // namespace app
