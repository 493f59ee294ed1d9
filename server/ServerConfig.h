#pragma once
// Everything the stand-in server can be told, read from a JSON file (members named as the
// fields below) and then overridden by command-line flags.
#include "platform/engine/Json.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace tidewander::server {

// $XDG_DATA_HOME/tidewander-server, else ~/.local/share/tidewander-server.
std::string DefaultDataFolder();
// "generated/Media" in the build folder.
std::string DefaultRenderedMediaFolder();

struct ServerConfig {
    std::string address = "127.0.0.1";
    int port = 8750;  // 0 picks a free port
    std::string dataFolder = DefaultDataFolder();
    std::string mediaFolder;     // empty: "media" inside the data folder
    std::string signingKeyFile;  // empty: "signing.key" inside the data folder
    std::string publicUrl;       // base of signed addresses; empty: http://address:port
    // The sample media the build rendered, copied into the media folder by the seed step.
    std::string renderedMediaFolder = DefaultRenderedMediaFolder();
    // Each media download is held to this rate (0: as fast as the link goes), to try how
    // players cope with a slow network.
    std::int64_t mediaBytesPerSecond = 0;
    int workerThreads = 16;  // also the number of database connections
    // Where accounts, tokens, codes and rate limits live: empty for accounts.db (SQLite) in
    // the data folder, or a PostgreSQL address ("postgresql://user@host/db") shared by nodes.
    std::string database;
    // The balancer in front of the nodes (e.g. "127.0.0.1"): requests from it are counted
    // against the client address it names in X-Forwarded-For. Empty: the header is ignored.
    std::string trustedProxy;

    // What one client may hold: connections per address (and in all), and the time a request
    // may take to arrive, counted from its first byte, or to begin on an open connection.
    int connectionsPerAddress = 128;
    int maxConnections = 1000;
    std::int64_t requestDeadlineMilliseconds = 10'000;
    std::int64_t idleTimeoutMilliseconds = 5'000;
    int maxHeaderCount = 100;
    int maxHeaderBytes = 16 * 1024;

    std::string minimumAppVersion = "1.0.0";
    std::int64_t codeLifetimeSeconds = 15 * 60;
    int codeAttempts = 5;
    std::int64_t tokenLifetimeSeconds = 30 * 24 * 3600;
    std::int64_t maxAddressLifetimeSeconds = 24 * 3600;

    // Attempts allowed per window, counted per client address and per account. Wrong logins
    // count per account and address, so that others cannot lock an owner out, with a higher
    // ceiling per account; a correct login clears its own count.
    std::int64_t rateWindowSeconds = 300;
    int loginAttemptsPerAddress = 30;
    int loginFailuresPerAccountAndAddress = 10;
    int loginFailuresPerAccount = 100;
    int codeAttemptsPerAddress = 30;
    int codeAttemptsPerAccount = 10;
    int registrationsPerAddress = 10;
    // Requests that send a code by e-mail (resend, forgot password).
    int mailRequestsPerAddress = 10;
    int mailRequestsPerAccount = 3;

    // Argon2id cost; the defaults are libsodium's interactive level. Each hash in progress
    // holds passwordMemLimit bytes, so at most passwordHashesAtOnce run together (0: one per
    // processor core).
    std::int64_t passwordOpsLimit = 2;
    std::int64_t passwordMemLimit = 64 * 1024 * 1024;
    int passwordHashesAtOnce = 0;

    std::string smtpUrl;  // e.g. smtp://127.0.0.1:2525; empty: e-mails go to the outbox only
    std::string mailFrom = "no-reply@tidewander.invalid";

    std::string demoName = "Demo Diver";
    std::string demoEmail = "demo@tidewander.invalid";
    std::string demoPassword = "tidewander-demo";

    std::filesystem::path MediaFolder() const;
    std::filesystem::path SigningKeyFile() const;
    std::filesystem::path OutboxFolder() const;
    std::filesystem::path DatabaseFile() const;
    bool UsesPostgres() const { return database.starts_with("postgresql://") || database.starts_with("postgres://"); }

    // Throws std::runtime_error naming the file, or the member that has the wrong type.
    static ServerConfig FromFile(const std::filesystem::path& file);
};

TW_RECORD(ServerConfig, address, port, dataFolder, database, trustedProxy, mediaFolder, signingKeyFile, publicUrl,
          renderedMediaFolder, mediaBytesPerSecond,
          workerThreads, connectionsPerAddress, maxConnections, requestDeadlineMilliseconds,
          idleTimeoutMilliseconds, maxHeaderCount, maxHeaderBytes, minimumAppVersion,
          codeLifetimeSeconds, codeAttempts, tokenLifetimeSeconds, maxAddressLifetimeSeconds,
          rateWindowSeconds, loginAttemptsPerAddress, loginFailuresPerAccountAndAddress,
          loginFailuresPerAccount, codeAttemptsPerAddress, codeAttemptsPerAccount,
          registrationsPerAddress, mailRequestsPerAddress, mailRequestsPerAccount,
          passwordOpsLimit, passwordMemLimit, passwordHashesAtOnce, smtpUrl, mailFrom, demoName,
          demoEmail, demoPassword)

}  // namespace tidewander::server
