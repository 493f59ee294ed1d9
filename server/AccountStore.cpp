#include "server/AccountStore.h"

#include "server/PostgresAccountStore.h"
#include "server/PrivateFiles.h"
#include "server/ServerConfig.h"
#include "server/SqliteAccountStore.h"

namespace tidewander::server {

std::unique_ptr<AccountStore> AccountStore::Open(const ServerConfig& config) {
    if (config.UsesPostgres()) return std::make_unique<PostgresAccountStore>(config.database, config.workerThreads);
    // Owner-only from the start (SQLite gives its journal files the same mode).
    PrivateFiles::MakeFile(config.DatabaseFile());
    return std::make_unique<SqliteAccountStore>(config.DatabaseFile());
}

}  // namespace tidewander::server
