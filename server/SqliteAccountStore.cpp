/*
 * Keeps accounts, tokens, codes and attempt counters in SQLite tables. The constructor brings the
 * schema up to date before any other method can run. After that, a writing method holds
 * writeMutex_ for its whole run, while a lookup borrows a connection from Reader() and gives it
 * back when the lease ends. Time comes in as `now`, in seconds, and nothing expires by itself:
 * tokens and codes past their end are removed when they are next looked up, counters by an
 * occasional sweep.
 */
#include "server/SqliteAccountStore.h"

namespace tidewander::server {
namespace {
// Each step brings the schema from its index to the next version (PRAGMA user_version).
// Files written before versions were counted hold step 1's tables already, hence IF NOT EXISTS.
const char* const kMigrations[] = {
    R"(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL,
  birth_date TEXT NOT NULL,
  activated INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS tokens (
  hash BLOB PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS tokens_by_account ON tokens(account_id);
CREATE TABLE IF NOT EXISTS codes (
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  purpose INTEGER NOT NULL,
  code_hash BLOB NOT NULL,
  new_email TEXT NOT NULL COLLATE NOCASE,
  expires_at INTEGER NOT NULL,
  attempts_left INTEGER NOT NULL,
  PRIMARY KEY (account_id, purpose));
)",
    R"(
CREATE TABLE IF NOT EXISTS rate_limits (
  key TEXT PRIMARY KEY,
  window_end INTEGER NOT NULL,
  count INTEGER NOT NULL);
)",
};

// Finished windows are dropped now and then so the table stays small.
constexpr std::int64_t kSweepSeconds = 60;

// ReadAccount reads these columns by position, so the two must change together. A query may append
// columns after them; FindByToken finds its expiry at index 6.
const char* kAccountColumns =
    "SELECT accounts.id, name, email, password_hash, birth_date, activated ";

Account ReadAccount(const SqliteDatabase::Statement& query) {
    return Account{query.Integer(0), query.Text(1), query.Text(2),
                   query.Text(3),    query.Text(4), query.Integer(5) != 0};
}

std::int64_t PurposeValue(CodePurpose purpose) {
    return static_cast<std::int64_t>(purpose);
}
}  // namespace

// A reading connection for one call; it goes back to the idle ones when the call ends.
class SqliteAccountStore::ReaderLease {
public:
    ReaderLease(SqliteAccountStore& store, std::unique_ptr<SqliteDatabase> db)
        : store_(store), db_(std::move(db)) {}
    // Callers declare their statement after the lease, so it is destroyed, and thereby reset,
    // before the connection becomes available to another thread.
    ~ReaderLease() {
        std::lock_guard lock(store_.readersMutex_);
        store_.idleReaders_.push_back(std::move(db_));
    }
    // A copy would hand the same connection back twice. Reader() can still return a lease by
    // value, because C++17 builds the result in place.
    ReaderLease(const ReaderLease&) = delete;
    ReaderLease& operator=(const ReaderLease&) = delete;

    SqliteDatabase* operator->() const { return db_.get(); }

private:
    SqliteAccountStore& store_;
    std::unique_ptr<SqliteDatabase> db_;
};

// counters_ uses the same file as db_ with the looser sync setting. Its statements are prepared
// only when first needed, by which time Migrate has created their table.
SqliteAccountStore::SqliteAccountStore(const std::filesystem::path& databaseFile)
    : file_(databaseFile), db_(databaseFile), counters_(databaseFile, SqliteDatabase::Sync::AtCheckpoints) {
    Migrate();
}

SqliteAccountStore::ReaderLease SqliteAccountStore::Reader() {
    {
        // The lock covers only the list. Opening a new connection below happens outside it, so a
        // slow open does not hold up readers that are coming or going.
        std::lock_guard lock(readersMutex_);
        if (!idleReaders_.empty()) {
            auto db = std::move(idleReaders_.back());
            idleReaders_.pop_back();
            return ReaderLease(*this, std::move(db));
        }
    }
    // Connections are kept after use, so their number grows to the highest count of simultaneous
    // reads and stays there.
    return ReaderLease(*this, std::make_unique<SqliteDatabase>(file_));
}

void SqliteAccountStore::Migrate() {
    auto version = db_.Prepare("PRAGMA user_version");
    // A new file reports 0 and runs both steps, ending at version 2; a file at version 1 runs only
    // kMigrations[1]. Steps already released must therefore keep their place in the array.
    const std::int64_t current = version.Step() ? version.Integer(0) : 0;
    const auto target = static_cast<std::int64_t>(std::size(kMigrations));
    for (std::int64_t step = current; step < target; ++step) {
        // The schema change and its version number commit together, so an interruption leaves the
        // file at the previous version and the step runs again at the next start. IMMEDIATE takes
        // the write lock at once rather than at the first change.
        db_.ExecuteScript("BEGIN IMMEDIATE");
        db_.ExecuteScript(kMigrations[step]);
        // The pragma takes no bound values; the number is ours.
        db_.ExecuteScript(("PRAGMA user_version = " + std::to_string(step + 1)).c_str());
        db_.ExecuteScript("COMMIT");
    }
}

// Returns nothing when the e-mail is taken, ignoring ASCII case. The UNIQUE column decides this
// within the insert itself, so no separate lookup can go stale.
std::optional<std::int64_t> SqliteAccountStore::CreateAccount(const Account& account, std::int64_t now) {
    std::lock_guard lock(writeMutex_);
    auto insert = db_.Prepare(
        "INSERT OR IGNORE INTO accounts (name, email, password_hash, birth_date, activated, "
        "created_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insert.Bind(account.name)
        .Bind(account.email)
        .Bind(account.passwordHash)
        .Bind(account.birthDate)
        .Bind(std::int64_t{account.activated})
        .Bind(now)
        .Run();
    // Both this count and the row id below describe the connection's latest insert, so they must
    // be read before writeMutex_ is released.
    if (db_.ChangedRows() == 0) return std::nullopt;
    return db_.LastInsertId();
}

std::optional<Account> SqliteAccountStore::FindByEmail(const std::string& email) {
    if (email.empty()) return std::nullopt;
    auto reader = Reader();
    auto query = reader->Prepare(std::string(kAccountColumns) + "FROM accounts WHERE email = ?1");
    if (!query.Bind(email).Step()) return std::nullopt;
    return ReadAccount(query);
}

std::optional<Account> SqliteAccountStore::FindById(std::int64_t id) {
    auto reader = Reader();
    auto query = reader->Prepare(std::string(kAccountColumns) + "FROM accounts WHERE id = ?1");
    if (!query.Bind(id).Step()) return std::nullopt;
    return ReadAccount(query);
}

void SqliteAccountStore::SetActivated(std::int64_t id) {
    std::lock_guard lock(writeMutex_);
    db_.Prepare("UPDATE accounts SET activated = 1 WHERE id = ?1").Bind(id).Run();
}

void SqliteAccountStore::SetName(std::int64_t id, const std::string& name) {
    std::lock_guard lock(writeMutex_);
    db_.Prepare("UPDATE accounts SET name = ?1 WHERE id = ?2").Bind(name).Bind(id).Run();
}

// Returns false when another account has the address. Leaving out the account's own row lets an
// owner change just the letter case, and holding the lock across both statements keeps other
// threads using this store from claiming the address in between.
bool SqliteAccountStore::SetEmail(std::int64_t id, const std::string& email) {
    std::lock_guard lock(writeMutex_);
    auto other = db_.Prepare("SELECT 1 FROM accounts WHERE email = ?1 AND id <> ?2");
    if (other.Bind(email).Bind(id).Step()) return false;
    db_.Prepare("UPDATE accounts SET email = ?1 WHERE id = ?2").Bind(email).Bind(id).Run();
    return true;
}

void SqliteAccountStore::SetPasswordHash(std::int64_t id, const std::string& hash) {
    std::lock_guard lock(writeMutex_);
    db_.Prepare("UPDATE accounts SET password_hash = ?1 WHERE id = ?2").Bind(hash).Bind(id).Run();
}

void SqliteAccountStore::StoreToken(const std::string& tokenHash, std::int64_t accountId,
                              std::int64_t expiresAt) {
    std::lock_guard lock(writeMutex_);
    db_.Prepare("INSERT INTO tokens (hash, account_id, expires_at) VALUES (?1, ?2, ?3)")
        .BindBlob(tokenHash)
        .Bind(accountId)
        .Bind(expiresAt)
        .Run();
}

// Finds the account behind a live token and deletes the token if it has run out. A token expiring
// at 1000 still works at 999 and is removed at 1000.
std::optional<Account> SqliteAccountStore::FindByToken(const std::string& tokenHash, std::int64_t now) {
    {
        // The inner block ends the read and returns the connection before the write lock is
        // awaited, so a waiting thread does not keep a reader busy.
        auto reader = Reader();
        auto query = reader->Prepare(std::string(kAccountColumns) +
                                     ", tokens.expires_at FROM tokens JOIN accounts ON accounts.id = "
                                     "tokens.account_id WHERE tokens.hash = ?1");
        if (!query.BindBlob(tokenHash).Step()) return std::nullopt;
        if (query.Integer(6) > now) return ReadAccount(query);
    }
    std::lock_guard lock(writeMutex_);
    db_.Prepare("DELETE FROM tokens WHERE hash = ?1").BindBlob(tokenHash).Run();
    return std::nullopt;
}

void SqliteAccountStore::RevokeTokens(std::int64_t accountId, const std::string& keptHash) {
    std::lock_guard lock(writeMutex_);
    db_.Prepare("DELETE FROM tokens WHERE account_id = ?1 AND hash <> ?2")
        .Bind(accountId)
        .BindBlob(keptHash)
        .Run();
}

// The primary key is account and purpose, so a new code replaces the earlier one and starts with a
// full set of attempts.
void SqliteAccountStore::StoreCode(std::int64_t accountId, CodePurpose purpose,
                             const std::string& codeHash, const std::string& newEmail,
                             std::int64_t expiresAt, int attempts) {
    std::lock_guard lock(writeMutex_);
    db_.Prepare(
           "INSERT OR REPLACE INTO codes (account_id, purpose, code_hash, new_email, expires_at, "
           "attempts_left) "
           "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .Bind(accountId)
        .Bind(PurposeValue(purpose))
        .BindBlob(codeHash)
        .Bind(newEmail)
        .Bind(expiresAt)
        .Bind(std::int64_t{attempts})
        .Run();
}

// Uses up a code or one of its attempts. With 3 attempts, the first two wrong codes leave 2 and 1,
// the third deletes the row, and a fourth try gets Missing. The lock spans the read and the
// change, so parallel guesses through this store cannot spend the same attempt.
CodeCheck SqliteAccountStore::CheckCode(std::int64_t accountId, CodePurpose purpose,
                                  const std::string& codeHash, std::int64_t now) {
    std::lock_guard lock(writeMutex_);
    auto query = db_.Prepare(
        "SELECT code_hash, expires_at, attempts_left FROM codes WHERE account_id = ?1 AND purpose "
        "= ?2");
    if (!query.Bind(accountId).Bind(PurposeValue(purpose)).Step()) return CodeCheck::Missing;
    auto remove = [&] {
        db_.Prepare("DELETE FROM codes WHERE account_id = ?1 AND purpose = ?2")
            .Bind(accountId)
            .Bind(PurposeValue(purpose))
            .Run();
    };
    // Expiry comes first: even the right code is refused from its expiry second on.
    if (query.Integer(1) <= now) {
        remove();
        return CodeCheck::Expired;
    }
    if (query.Blob(0) == codeHash) {
        // Deleting the row makes an accepted code good for one use.
        remove();
        return CodeCheck::Accepted;
    }
    if (query.Integer(2) <= 1) {
        remove();
    } else {
        db_.Prepare(
               "UPDATE codes SET attempts_left = attempts_left - 1 WHERE account_id = ?1 AND "
               "purpose = ?2")
            .Bind(accountId)
            .Bind(PurposeValue(purpose))
            .Run();
    }
    return CodeCheck::Wrong;
}

// Several accounts may be waiting for the same new address. The comparison in ORDER BY gives 1 for
// a matching code and 0 otherwise, so the matching account comes first, and without a match the
// lowest account id wins. A result is thus no proof that the code was right; CheckCode decides
// that and also handles expiry.
std::optional<std::pair<std::int64_t, std::string>> SqliteAccountStore::FindPendingEmailChange(
    const std::string& newEmail, const std::string& codeHash) {
    if (newEmail.empty()) return std::nullopt;
    auto reader = Reader();
    auto query = reader->Prepare(
        "SELECT account_id, new_email FROM codes WHERE purpose = ?1 AND new_email = ?2 "
        "ORDER BY code_hash = ?3 DESC, account_id LIMIT 1");
    if (!query.Bind(PurposeValue(CodePurpose::EmailChange))
             .Bind(newEmail)
             .BindBlob(codeHash)
             .Step())
        return std::nullopt;
    return std::pair{query.Integer(0), query.Text(1)};
}

// Counts one attempt and returns the total in the current window. With a window of 300, an attempt
// at 1000 stores count 1 and end 1300; one at 1200 gives 2 and leaves the end alone; one at 1300
// starts again with 1 and end 1600.
int SqliteAccountStore::CountAttempt(const std::string& key, std::int64_t windowSeconds, std::int64_t now) {
    std::lock_guard lock(writeMutex_);
    SweepAttempts(now);
    // One statement inserts, counts on or restarts. Both CASE expressions see the row's old
    // window_end, so the order of the assignments does not matter.
    auto upsert = counters_.Prepare(
        "INSERT INTO rate_limits (key, window_end, count) VALUES (?1, ?2 + ?3, 1) "
        "ON CONFLICT (key) DO UPDATE SET "
        "count = CASE WHEN window_end <= ?2 THEN 1 ELSE count + 1 END, "
        "window_end = CASE WHEN window_end <= ?2 THEN ?2 + ?3 ELSE window_end END "
        "RETURNING count");
    upsert.Bind(key).Bind(now).Bind(windowSeconds);
    return upsert.Step() ? static_cast<int>(upsert.Integer(0)) : 0;
}

// Reads the count without adding to it. A finished window gives 0 even while its row still waits
// for the sweep.
int SqliteAccountStore::AttemptCount(const std::string& key, std::int64_t now) {
    auto reader = Reader();
    auto query = reader->Prepare("SELECT count FROM rate_limits WHERE key = ?1 AND window_end > ?2");
    return query.Bind(key).Bind(now).Step() ? static_cast<int>(query.Integer(0)) : 0;
}

void SqliteAccountStore::ResetAttempts(const std::string& key) {
    std::lock_guard lock(writeMutex_);
    counters_.Prepare("DELETE FROM rate_limits WHERE key = ?1").Bind(key).Run();
}

void SqliteAccountStore::SweepAttempts(std::int64_t now) {
    // Sweeps at most once per kSweepSeconds. Removing finished windows changes no result, since
    // CountAttempt would restart them and AttemptCount passes over them.
    if (now - lastSweep_ < kSweepSeconds) return;
    lastSweep_ = now;
    counters_.Prepare("DELETE FROM rate_limits WHERE window_end <= ?1").Bind(now).Run();
}

}  // namespace tidewander::server
