/*
 * Starts a loopback server for the app when the build settings name none, then passes its address
 * and outbox folder to the server client. The server object exists only after a successful start,
 * and the destructor stops it.
 */
#include "host/EmbeddedServer.h"

#include "app/core/AppBuildSettings.h"
#include "app/server/TidewanderServer.h"
#include "platform/engine.h"
#include "server/StandInServer.h"

#include <filesystem>
#include <stdexcept>

namespace host {

// Defined here because the header only declares StandInServer, and unique_ptr needs the complete
// type to destroy it.
EmbeddedServer::EmbeddedServer() = default;

EmbeddedServer::~EmbeddedServer() {
    if (server_) server_->Stop();
}

void EmbeddedServer::StartUnlessConfigured() {
    auto settings = app::AppBuildSettings::Load();
    if (settings && !settings->ServerURL().empty()) {
        engine::Log::Info("Server: {}", settings->ServerURL());
        return;
    }
    tidewander::server::ServerConfig config;
    config.address = "127.0.0.1";
    config.port = 0;
    config.dataFolder =
        (std::filesystem::path(engine::Application::persistentDataPath()) / "stand-in-server").string();
    server_ = std::make_unique<tidewander::server::StandInServer>();
    try {
        server_->Start(config);
    } catch (const std::runtime_error& e) {
        engine::Log::Error("The embedded server could not start: {}", e.what());
        // Dropping the object keeps the destructor from stopping a server that never started.
        server_.reset();
        return;
    }
    if (!server_->Seed()) engine::Log::Warning("The embedded server's sample data is incomplete.");
    // The port is chosen during Start, so the address can only be read after it.
    app::TidewanderServer::SetLocalServerURL(server_->BaseUrl());
    app::TidewanderServer::SetLocalServerOutbox(server_->OutboxFolder().string());
    engine::Log::Info("Embedded server: {} (activation codes are written to {})", server_->BaseUrl(),
                      server_->OutboxFolder().string());
}

}  // namespace host
