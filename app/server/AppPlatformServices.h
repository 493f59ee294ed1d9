#pragma once
// The app's one HTTP client and one secure credential store. They belong to the running
// engine: created on first use on the main thread, destroyed with the engine, so answers still
// in flight at shutdown are dropped instead of reaching destroyed components.
#include "platform/http.h"
#include "platform/secure_store.h"

#include <memory>

namespace app {

class AppPlatformServices {
public:
    // The secure store lives in the running engine's persistent-data folder.
    AppPlatformServices();

    static platform::HttpClient& Http();
    static platform::SecureStore& SecureStore();

    // Sends through the app's client. Answers that arrive once the app has quit are dropped:
    // the engine still delivers posted work while it tears down, after the components the
    // callbacks belong to are gone.
    static void Send(platform::HttpRequest request, platform::HttpCallback onDone);
    // Answers a request that was never sent with no response, in the frame as the client
    // would, and dropped like the client's answers when the engine goes first.
    static void AnswerWithoutResponse(platform::HttpCallback onDone);

private:
    static AppPlatformServices& Current();
    static platform::HttpCallback UnlessQuit(platform::HttpCallback onDone);

    platform::HttpClient http_;
    platform::SecureStore secureStore_;
    std::shared_ptr<bool> alive_;
};

}  // namespace app
