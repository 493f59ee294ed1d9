// tidewander-server: the stand-in account and content server as a program of its own.
#include "platform/engine/Log.h"
#include "server/ServerConfig.h"
#include "server/StandInServer.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <exception>

// Runs the server until SIGINT or SIGTERM arrives. Settings are layered: built-in defaults or the
// JSON file come first, then the command-line options that were given. The stop signals are
// blocked before the server starts its threads, and the main thread then sleeps in sigwait while
// those threads serve. An exception during setup or seeding is logged and gives exit code 1, while
// a normal stop gives 0.
int main(int argc, char** argv) {
    using tidewander::server::ServerConfig;
    CLI::App app{"Tidewander stand-in account and content server"};
    std::string configFile;
    bool seed = false;
    std::string address, dataFolder, database, trustedProxy, mediaFolder, keyFile, minimumVersion, smtpUrl, publicUrl;
    // These starting values mean "not given". Port and media rate start at -1 because 0 is a real
    // choice for them: any free port, and no limit.
    int port = -1, threads = 0;
    std::int64_t codeLifetime = 0, tokenLifetime = 0, mediaRate = -1;
    app.add_option("--config", configFile, "JSON configuration file")->check(CLI::ExistingFile);
    app.add_option("--address", address, "address to listen on (default 127.0.0.1)");
    app.add_option("--port", port, "port to listen on, 0 for any free one (default 8750)");
    app.add_option("--data", dataFolder, "data folder: accounts, signing key, outbox");
    app.add_option("--database", database,
                   "shared PostgreSQL database, e.g. postgresql://user@host/db (default: SQLite in <data>)");
    app.add_option("--trusted-proxy", trustedProxy,
                   "balancer address whose X-Forwarded-For names the client (default: none)");
    app.add_option("--media", mediaFolder, "media folder (default <data>/media)");
    app.add_option("--signing-key", keyFile, "signing key file (default <data>/signing.key)");
    app.add_option("--min-version", minimumVersion, "lowest app version served (default 1.0.0)");
    app.add_option("--code-lifetime", codeLifetime, "seconds an e-mailed code stays valid");
    app.add_option("--token-lifetime", tokenLifetime, "seconds an access token stays valid");
    app.add_option("--smtp", smtpUrl,
                   "SMTP relay, e.g. smtp://127.0.0.1:25 (default: outbox only)");
    app.add_option("--public-url", publicUrl,
                   "base of signed media addresses (default http://address:port)");
    app.add_option("--threads", threads, "request worker threads (and database connections)");
    app.add_option("--media-rate", mediaRate,
                   "hold each media download to this many bytes a second, to try a slow network (default 0: no limit)");
    app.add_flag("--seed", seed, "create the demo account and the sample media, then serve");
    // This macro returns from main by itself on --help or a bad option, so nothing below runs in
    // those cases.
    CLI11_PARSE(app, argc, argv);

    try {
        // The file is read before the overrides below, so --port 9000 wins over a port in the
        // file. It is read inside the try so that a throw from FromFile is logged.
        ServerConfig config =
            configFile.empty() ? ServerConfig{} : ServerConfig::FromFile(configFile);
        if (!address.empty()) config.address = address;
        if (port >= 0) config.port = port;
        if (!dataFolder.empty()) config.dataFolder = dataFolder;
        if (!database.empty()) config.database = database;
        if (!trustedProxy.empty()) config.trustedProxy = trustedProxy;
        if (!mediaFolder.empty()) config.mediaFolder = mediaFolder;
        if (!keyFile.empty()) config.signingKeyFile = keyFile;
        if (!minimumVersion.empty()) config.minimumAppVersion = minimumVersion;
        // Zero and negative lifetimes count as not given and leave the configured value in place.
        if (codeLifetime > 0) config.codeLifetimeSeconds = codeLifetime;
        if (tokenLifetime > 0) config.tokenLifetimeSeconds = tokenLifetime;
        if (!smtpUrl.empty()) config.smtpUrl = smtpUrl;
        if (!publicUrl.empty()) config.publicUrl = publicUrl;
        if (threads > 0) config.workerThreads = threads;
        if (mediaRate >= 0) config.mediaBytesPerSecond = mediaRate;

        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        // Blocked before any thread starts, so that only the wait below receives them.
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

        tidewander::server::StandInServer server;
        server.Start(config);
        // Seeding needs the running server, so it follows Start. A false result is only a warning
        // and the server keeps serving.
        if (seed && !server.Seed()) engine::Log::Warning("seeding was incomplete");
        int received = 0;
        // A stop signal that arrived during start or seeding is still pending, because it was
        // blocked, and makes this return at once.
        sigwait(&stopSignals, &received);
        engine::Log::Info("stopping");
        server.Stop();
    } catch (const std::exception& e) {
        engine::Log::Error("{}", e.what());
        return 1;
    }
    return 0;
}
