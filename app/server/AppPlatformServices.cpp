/*
 * Hands out the HTTP client and secure store held by the current engine's service object, and
 * guards the callbacks given to Send and AnswerWithoutResponse. UnlessQuit wraps them so that the
 * engine's state is checked on delivery, not on sending.
 */
#include "app/server/AppPlatformServices.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"

namespace app {

AppPlatformServices::AppPlatformServices()
    : secureStore_(engine::Application::persistentDataPath()),
      alive_(std::make_shared<bool>(true)) {}

AppPlatformServices& AppPlatformServices::Current() {
    return engine::Engine::Current().service<AppPlatformServices>();
}

platform::HttpClient& AppPlatformServices::Http() { return Current().http_; }

platform::SecureStore& AppPlatformServices::SecureStore() { return Current().secureStore_; }

platform::HttpCallback AppPlatformServices::UnlessQuit(platform::HttpCallback onDone) {
    return [onDone = std::move(onDone)](platform::HttpResponsePtr response) {
        // TryCurrent is used because there may be no engine left when the answer arrives.
        engine::Engine* running = engine::Engine::TryCurrent();
        if (running && !running->hasQuit()) onDone(std::move(response));
    };
}

void AppPlatformServices::Send(platform::HttpRequest request, platform::HttpCallback onDone) {
    Http().Send(std::move(request), UnlessQuit(std::move(onDone)));
}

void AppPlatformServices::AnswerWithoutResponse(platform::HttpCallback onDone) {
    // A weak reference does not prolong the token's life: once the service object is destroyed,
    // lock() gives null and the posted answer is dropped.
    std::weak_ptr<bool> alive = Current().alive_;
    engine::MainThread::Post(
        [alive, onDone = UnlessQuit(std::move(onDone))] {
            if (alive.lock()) onDone(nullptr);
        },
        "The answer handler of a request that was not sent");
}

}  // namespace app
