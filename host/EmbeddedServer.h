#pragma once
// The stand-in server run inside the app when the build settings name no server address, so
// that a fresh checkout runs with no server set-up. Its data (accounts, the outbox of sent
// codes, sample media) lives in the persistent-data folder.
#include <memory>

namespace tidewander::server {
class StandInServer;
}

namespace host {

class EmbeddedServer {
public:
    EmbeddedServer();
    // Stops the server; destroy it after the engine, whose client may still hold connections.
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    // With the engine running: starts the server on an ephemeral loopback port and hands its
    // address to the server client, unless the build settings give one. A server that cannot
    // start is logged; the app then runs without one and its requests get no response.
    void StartUnlessConfigured();

private:
    std::unique_ptr<tidewander::server::StandInServer> server_;
};

}  // namespace host
