#pragma once
// The app's client of its account and content server. Each operation is one HTTP request with
// a compact JSON body and the app's own headers, answered exactly once, in the frame, through
// a callback of fixed shape. The operations are class-wide; the one instance chooses the
// server address when it starts.
#include "VantorelUtils/MonoSingleton.h"
#include "app/core/AppBuildSettings.h"
#include "app/server/ServerRecords.h"
#include "platform/http.h"

#include <optional>
#include <string>
#include <string_view>

namespace app {

class TidewanderServer : public Vantorel::Utils::MonoSingleton<TidewanderServer> {
public:
    // The address table: empty until CreateServerURLs, then the base followed by each path.
    static inline std::string SERVER_URL;
    static inline std::string SERVER_URL_CONTENT;
    static inline std::string SERVER_URL_LOGIN;
    static inline std::string SERVER_URL_REGISTER;
    static inline std::string SERVER_URL_REGISTER_CONFIRM;
    static inline std::string SERVER_URL_RESEND_REGCODE;
    static inline std::string SERVER_URL_FORGOT_PASSWORD;
    static inline std::string SERVER_URL_RESET_PASSWORD;
    static inline std::string SERVER_URL_RESEND_CODE;
    static inline std::string SERVER_URL_USER_INFO;
    static inline std::string SERVER_URL_CONFIRM_EMAILCHANGE;
    // Answers any plain GET while the server is up: the connectivity probe's default.
    static inline std::string SERVER_URL_HEALTH;

    static constexpr const char* HEADER_AGENT = "X-Vantorel-Agent";
    static constexpr const char* HEADER_VERSION = "X-Vantorel-Version";
    static constexpr const char* HEADER_KEY = "X-Vantorel-Key";

    // Which of the app's headers a request carries.
    enum class HeaderType {
        authHeader = 0,    // the account key
        agentVersion = 1,  // agent and version
        full = 2,          // agent, version, then the account key
    };

    // The build settings asset; loaded when the instance is created unless already given.
    std::optional<AppBuildSettings> buildSettings;

    // The development address inside the editor or in a development build, else production;
    // when the settings name none, the address of the server the host started in-process.
    std::string ServerURL() const;
    static void SetLocalServerURL(std::string base);
    // Where the in-process server writes its e-mails (empty when none runs).
    static const std::string& LocalServerOutbox() { return localServerOutbox_; }
    static void SetLocalServerOutbox(std::string folder) { localServerOutbox_ = std::move(folder); }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    static void CreateServerURLs(std::string_view server);
    // Reads the user record; a 403 signs the stored account out and runs the expired-access
    // handling.
    void InitServerCredentials();

    // Account operations.
    static void UserLogin(std::string_view username, std::string_view password,
                          LoginCallback callBack);
    static void UserRegister(std::string_view name, std::string_view email,
                             std::string_view password, std::string_view birthDate,
                             ServerCallback callBack);
    static void RequestNewRegistrationCode(std::string_view email, ServerCallback callBack);
    static void RequestNewCode(std::string_view email, ServerCallback callBack);
    static void UserRegisterConfirm(std::string_view email, std::string_view code,
                                    ServerCallback callBack);
    static void ForgotPassword(std::string_view email, ServerCallback callBack);
    static void ResetPassword(std::string_view email, std::string_view code,
                              std::string_view newPassword, ServerCallback callBack);
    static void GetUserInfo(ServerCallback callBack);
    static void UpdateUser(std::string_view name, std::string_view email, ServerCallback callBack);
    static void UpdatePassword(std::string_view password, ServerCallback callBack);
    static void ConfirmEmailChange(std::string_view email, std::string_view code,
                                   ServerCallback callBack);

    // Signed video addresses. The data on success is a URLData.
    static void GetVideoURL(std::string_view fileName, int expiryTime, bool forceUpgrade,
                            ServerCallback callBack);
    static void GetVideoURL(std::string_view fileName, int expiryTime, ServerCallback callBack);
    // A one-second address; with forceUpgrade the server answers as to an outdated app.
    static void GetServerTest(std::string_view fileName, bool forceUpgrade, ServerCallback callBack);
    static std::string FormVideoURL(std::string_view fileName, int expiryTime, bool forceUpgrade);

    // Building blocks.
    template <typename Record>
    static std::string ConvertToBytes(const Record& obj) {
        engine::Json json = obj;
        // Text that is not valid UTF-8 is sent with replacement characters, never refused.
        return json.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    }
    static void SendRequest(HeaderType headerType, std::string utfData,
                            platform::HttpRequest httpRequest, platform::HttpCallback onDone);
    static void SendFullRequest(std::string utfData, platform::HttpRequest httpRequest,
                                platform::HttpCallback onDone);
    static void SendFullRequest(platform::HttpRequest httpRequest, platform::HttpCallback onDone);
    static void SendAgentVersionRequest(std::string utfData, platform::HttpRequest httpRequest,
                                        platform::HttpCallback onDone);
    static void SendAgentVersionRequest(platform::HttpRequest httpRequest,
                                        platform::HttpCallback onDone);
    static void AddAuthHeader(platform::HttpRequest& request);
    static void AddAgentVersionHeaders(platform::HttpRequest& request);
    static void AddFullHeaders(platform::HttpRequest& request);

    // The generic answer path.
    static void GetDataResponse(const ServerCallback& callBack,
                                const platform::HttpResponsePtr& response, DataType dataType);
    static void GetUserDataResponse(const ServerCallback& callBack,
                                    const platform::HttpResponsePtr& response);
    static void GetErrorDataResponse(const ServerCallback& callBack,
                                     const platform::HttpResponsePtr& response);
    static void GetURLDataResponse(const ServerCallback& callBack,
                                   const platform::HttpResponsePtr& response);
    static ServerData GetData(const platform::HttpResponsePtr& response, DataType dataType);
    // The server's own message; the mapped user message when the body is no JSON object.
    static ServerData GetError(const platform::HttpResponsePtr& response);
    static std::optional<UserInfo> GetUserData(std::string_view body);
    static std::optional<TokenData> GetTokenData(std::string_view body);
    static std::optional<ErrorData> GetErrorData(std::string_view body);
    static std::optional<URLData> GetURLData(std::string_view body);

    // Logs which of the app's headers a request carries; never the account key's value.
    static void DebugHeaders(const platform::HttpRequest& request);
    static void DebugHeader(const platform::HttpRequest& request, std::string_view header);

private:
    static platform::HttpRequest NewRequest(platform::HttpMethod method, std::string url);
    static platform::HttpCallback TextPath(ServerCallback callBack);
    static platform::HttpCallback EmptyPath(ServerCallback callBack);
    static platform::HttpCallback TokenPath(ServerCallback callBack);
    static platform::HttpCallback GenericPath(ServerCallback callBack, DataType dataType);
    static void ClearServerURLs();

    static inline std::string localServerURL_;
    static inline std::string localServerOutbox_;
    bool filledServerURLs_ = false;
};

}  // namespace app
