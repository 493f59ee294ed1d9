/*
 * Keeps accounts, tokens, codes and attempt counters in PostgreSQL through libpq. The constructor
 * opens the pool, migrates the schema on the first connection and only then prepares the
 * statements, because they name the tables. After that a call takes a Lease on an idle connection,
 * runs statements by their enum index and copies what it needs out of the result; the end of the
 * Lease rolls back an open transaction and returns the connection. The mutex guards only the idle
 * list, since a leased connection belongs to one call at a time.
 */
#include "server/PostgresAccountStore.h"

#include <libpq-fe.h>

#include <fmt/format.h>

#include <regex>

namespace tidewander::server {
namespace {

// Each step brings the schema from its index to the next version (table schema_version).
const char* const kMigrations[] = {
    R"(
CREATE TABLE accounts (
  id BIGSERIAL PRIMARY KEY,
  name TEXT NOT NULL,
  email TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  birth_date TEXT NOT NULL,
  activated BOOLEAN NOT NULL DEFAULT FALSE,
  created_at BIGINT NOT NULL);
CREATE UNIQUE INDEX accounts_by_email ON accounts ((lower(email)));
CREATE TABLE tokens (
  hash BYTEA PRIMARY KEY,
  account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  expires_at BIGINT NOT NULL);
CREATE INDEX tokens_by_account ON tokens(account_id);
CREATE TABLE codes (
  account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  purpose INTEGER NOT NULL,
  code_hash BYTEA NOT NULL,
  new_email TEXT NOT NULL,
  expires_at BIGINT NOT NULL,
  attempts_left INTEGER NOT NULL,
  PRIMARY KEY (account_id, purpose));
)",
    R"(
CREATE TABLE rate_limits (
  key TEXT PRIMARY KEY,
  window_end BIGINT NOT NULL,
  count INTEGER NOT NULL);
CREATE INDEX rate_limits_by_end ON rate_limits(window_end);
)",
};

// Serialises migrations of nodes that start at the same time.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(74647765)";

// ReadAccount reads these columns by position, 0 to 5, so the order here and there must change
// together. kFindByToken appends tokens.expires_at, which makes it column 6.
constexpr const char* kAccountColumns = "SELECT accounts.id, name, email, password_hash, birth_date, activated ";

// Every statement the store runs, prepared on each connection under its index.
enum Statement {
    // A taken email, compared without case, inserts nothing and returns no row, so a duplicate
    // shows as an empty result and not as an error.
    kCreateAccount,
    kFindByEmail,
    kFindById,
    kSetActivated,
    kSetName,
    kEmailTakenByOther,
    kSetEmail,
    kSetPasswordHash,
    kStoreToken,
    kFindByToken,
    kDeleteToken,
    kRevokeTokens,
    // The primary key (account_id, purpose) allows one code per account and purpose; a newer code
    // replaces the older one, along with its expiry and attempts.
    kStoreCode,
    // FOR UPDATE holds the row until the transaction ends, so two checks of the same code run one
    // after the other and each sees the attempts the other left.
    kLockCode,
    kDeleteCode,
    kUseCodeAttempt,
    // With DESC true sorts before false, so a row whose code matches comes first; among the rest
    // the lowest account id wins.
    kFindPendingEmailChange,
    // Counting and restarting the window happen in one upsert, so concurrent attempts are not
    // lost. With a 60 second window, an attempt at 100 stores count 1 and end 160, one at 130
    // makes the count 2 and keeps the end, and one at 160 starts again with count 1 and end 220.
    // The bigint casts are there because parameter types are left to the server to infer.
    kCountAttempt,
    kAttemptCount,
    kResetAttempts,
    kSweepAttempts,
    // Must stay last: it sizes the SQL array and bounds the loop that prepares the statements.
    kStatementCount
};

// The strings stand in the order of the enum. One out of place would still compile, yet run under
// another statement's name.
const std::string& Sql(Statement s) {
    static const std::string sql[kStatementCount] = {
        "INSERT INTO accounts (name, email, password_hash, birth_date, activated, created_at) "
        "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT ((lower(email))) DO NOTHING RETURNING id",
        std::string(kAccountColumns) + "FROM accounts WHERE lower(email) = lower($1)",
        std::string(kAccountColumns) + "FROM accounts WHERE id = $1",
        "UPDATE accounts SET activated = TRUE WHERE id = $1",
        "UPDATE accounts SET name = $1 WHERE id = $2",
        "SELECT 1 FROM accounts WHERE lower(email) = lower($1) AND id <> $2",
        "UPDATE accounts SET email = $1 WHERE id = $2",
        "UPDATE accounts SET password_hash = $1 WHERE id = $2",
        "INSERT INTO tokens (hash, account_id, expires_at) VALUES ($1, $2, $3)",
        std::string(kAccountColumns) +
            ", tokens.expires_at FROM tokens JOIN accounts ON accounts.id = tokens.account_id "
            "WHERE tokens.hash = $1",
        "DELETE FROM tokens WHERE hash = $1",
        "DELETE FROM tokens WHERE account_id = $1 AND hash <> $2",
        "INSERT INTO codes (account_id, purpose, code_hash, new_email, expires_at, attempts_left) "
        "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (account_id, purpose) DO UPDATE SET "
        "code_hash = EXCLUDED.code_hash, new_email = EXCLUDED.new_email, "
        "expires_at = EXCLUDED.expires_at, attempts_left = EXCLUDED.attempts_left",
        "SELECT code_hash = $3, expires_at, attempts_left FROM codes "
        "WHERE account_id = $1 AND purpose = $2 FOR UPDATE",
        "DELETE FROM codes WHERE account_id = $1 AND purpose = $2",
        "UPDATE codes SET attempts_left = attempts_left - 1 WHERE account_id = $1 AND purpose = $2",
        "SELECT account_id, new_email FROM codes WHERE purpose = $1 AND lower(new_email) = lower($2) "
        "ORDER BY code_hash = $3 DESC, account_id LIMIT 1",
        "INSERT INTO rate_limits (key, window_end, count) VALUES ($1::text, $2::bigint + $3::bigint, 1) "
        "ON CONFLICT (key) DO UPDATE SET "
        "count = CASE WHEN rate_limits.window_end <= $2::bigint THEN 1 ELSE rate_limits.count + 1 END, "
        "window_end = CASE WHEN rate_limits.window_end <= $2::bigint THEN $2::bigint + $3::bigint "
        "ELSE rate_limits.window_end END "
        "RETURNING count",
        "SELECT count FROM rate_limits WHERE key = $1 AND window_end > $2",
        "DELETE FROM rate_limits WHERE key = $1",
        "DELETE FROM rate_limits WHERE window_end <= $1",
    };
    return sql[s];
}

// A statement's value: text, or bytes sent as they are (hashes).
struct Value {
    std::string bytes;
    bool binary = false;
};
Value Text(std::string text) { return {std::move(text), false}; }
Value Number(std::int64_t n) { return {std::to_string(n), false}; }
Value Bytes(std::string bytes) { return {std::move(bytes), true}; }

// Lets a result be freed on each way out, including when a later step throws.
struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// A statement that returns rows reports a different success status from one that does not, so both
// count. libpq reports a null result as a fatal error, which makes it a failure here too.
bool Succeeded(const PGresult* r) {
    const ExecStatusType status = PQresultStatus(r);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// The string is a copy, so it outlives the result. Integer and Flag build on it and therefore need
// results in text format, where a boolean reads as "t" or "f".
std::string Field(const Result& r, int row, int column) { return PQgetvalue(r.get(), row, column); }
std::int64_t Integer(const Result& r, int row, int column) { return std::stoll(Field(r, row, column)); }
bool Flag(const Result& r, int row, int column) { return Field(r, row, column) == "t"; }

// Reads row 0 unconditionally; callers first make sure that there is one.
Account ReadAccount(const Result& r) {
    return Account{Integer(r, 0, 0), Field(r, 0, 1), Field(r, 0, 2), Field(r, 0, 3), Field(r, 0, 4), Flag(r, 0, 5)};
}

// This number is stored in the codes table, so changing the value of an existing enumerator would
// detach the codes already saved under it.
std::int64_t PurposeValue(CodePurpose purpose) { return static_cast<std::int64_t>(purpose); }

}  // namespace

// One database connection with every statement prepared on it.
class PostgresAccountStore::Connection {
public:
    explicit Connection(const std::string& address) : address_(address) {
        Connect();
        if (!connected()) {
            // The message belongs to the connection, so it is copied before PQfinish frees it. A
            // null handle means that libpq could not allocate one.
            std::string reason = conn_ ? PQerrorMessage(conn_) : "out of memory";
            while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
            // The destructor does not run when a constructor throws, so the handle has to be
            // released here.
            if (conn_) PQfinish(conn_);
            conn_ = nullptr;
            throw std::runtime_error(
                fmt::format("cannot reach the database {}: {}", Redacted(address_), reason));
        }
    }
    ~Connection() {
        if (conn_) PQfinish(conn_);
    }

    bool connected() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

    // Runs a prepared statement. A broken connection is reset and the statement tried once
    // more, unless a transaction was open on it (its work is gone with the connection).
    Result Run(Statement s, const std::vector<Value>& values) {
        Result r = Execute(s, values);
        if (Succeeded(r.get())) return r;
        // On a working connection the failure lies in the statement itself and a retry would not
        // help, so only a broken connection leads to a second try.
        if (PQstatus(conn_) != CONNECTION_OK) {
            const bool inTransaction = inTransaction_;
            Reconnect();
            // Repeating just this statement would apply the end of a transaction without its
            // beginning, so the caller gets an exception instead, with the connection already
            // renewed.
            if (inTransaction) throw StoreUnavailable("the database connection was lost during a transaction");
            r = Execute(s, values);
            if (Succeeded(r.get())) return r;
            if (PQstatus(conn_) != CONNECTION_OK) throw StoreUnavailable("the database cannot be reached");
        }
        throw std::runtime_error(fmt::format("database statement failed: {}", PQresultErrorMessage(r.get())));
    }
    // Fixed text only (migrations, transaction control).
    void Command(const char* sql) {
        // PQexec accepts several statements separated by semicolons, which the migration scripts
        // need; a prepared statement can hold only one.
        Result r(PQexec(conn_, sql));
        if (Succeeded(r.get())) return;
        if (PQstatus(conn_) != CONNECTION_OK) {
            // The server drops the transaction along with the connection. Clearing the flag before
            // Reconnect, which may throw, leaves RollBack nothing to do.
            inTransaction_ = false;
            Reconnect();
            throw StoreUnavailable("the database connection was lost");
        }
        throw std::runtime_error(fmt::format("database command failed: {}", PQresultErrorMessage(r.get())));
    }
    void Begin() {
        Command("BEGIN");
        // Set only once BEGIN has succeeded, so RollBack acts only on a transaction that was
        // really opened.
        inTransaction_ = true;
    }
    void Commit() {
        // Cleared before the command, so a COMMIT that throws is not followed by a ROLLBACK when
        // the Lease ends.
        inTransaction_ = false;
        Command("COMMIT");
    }
    int SchemaVersion() {
        Result r(PQexec(conn_, "SELECT version FROM schema_version"));
        if (!Succeeded(r.get()) || PQntuples(r.get()) == 0)
            throw std::runtime_error(fmt::format("cannot read the schema version: {}", PQerrorMessage(conn_)));
        return static_cast<int>(Integer(r, 0, 0));
    }
    // Once the schema is in place (statements name its tables).
    void PrepareStatements() {
        for (int s = 0; s < kStatementCount; ++s) {
            // The name is the enum index in decimal, the same one Execute sends. No parameter
            // types are given, so the server infers them from the SQL.
            Result r(PQprepare(conn_, std::to_string(s).c_str(), Sql(static_cast<Statement>(s)).c_str(), 0, nullptr));
            if (!Succeeded(r.get()))
                throw std::runtime_error(
                    fmt::format("cannot prepare a database statement: {}", PQresultErrorMessage(r.get())));
        }
    }
    // After a failure inside a transaction; quiet when the connection is gone already.
    void RollBack() {
        // Called from the destructor of Lease, so it must not throw: it uses PQexec directly and
        // ignores the outcome, where Command would raise an exception.
        if (!inTransaction_) return;
        inTransaction_ = false;
        Result r(PQexec(conn_, "ROLLBACK"));
    }

private:
    void Connect() { conn_ = PQconnectdb(address_.c_str()); }
    void Reconnect() {
        if (conn_) PQfinish(conn_);
        Connect();
        // The failed handle is kept, so the next Run finds the bad status and tries to connect
        // again.
        if (!connected()) throw StoreUnavailable("the database cannot be reached");
        // Prepared statements belong to a session, so a new connection starts without any.
        PrepareStatements();
    }
    Result Execute(Statement s, const std::vector<Value>& values) {
        std::vector<const char*> data;
        std::vector<int> lengths, formats;
        for (const Value& v : values) {
            // Text values are read up to their terminating zero and their length is ignored;
            // binary ones go by length. An empty string still has a non-null pointer, so it is
            // sent as an empty value and not as SQL NULL.
            data.push_back(v.bytes.data());
            lengths.push_back(static_cast<int>(v.bytes.size()));
            formats.push_back(v.binary ? 1 : 0);
        }
        // The last argument asks for results as text, which Field, Integer and Flag expect.
        return Result(PQexecPrepared(conn_, std::to_string(s).c_str(), static_cast<int>(values.size()), data.data(),
                                     lengths.data(), formats.data(), 0));
    }

    std::string address_;
    PGconn* conn_ = nullptr;
    bool inTransaction_ = false;
};

// A connection taken from the pool for one call; a transaction left open is rolled back.
class PostgresAccountStore::Lease {
public:
    Lease(PostgresAccountStore& store, Connection* connection) : store_(store), connection_(connection) {}
    ~Lease() {
        // The rollback must come before the release, after which another thread may already be
        // using the connection.
        connection_->RollBack();
        store_.Release(connection_);
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Connection* operator->() const { return connection_; }

private:
    PostgresAccountStore& store_;
    Connection* connection_;
};

// Covers both ways to write a password: "user:abc@" after the scheme becomes "user:***@", and
// "password = 'a b'" becomes "password = ***". An unquoted value is hidden up to the next space,
// so whatever follows it in a URI query disappears as well.
std::string PostgresAccountStore::Redacted(const std::string& address) {
    static const std::regex userinfo(R"(^(postgres(?:ql)?://[^:/@]*):[^@]*@)");
    static const std::regex keyword(R"((password\s*=\s*)('[^']*'|\S+))");
    return std::regex_replace(std::regex_replace(address, userinfo, "$1:***@"), keyword, "$1***");
}

PostgresAccountStore::PostgresAccountStore(const std::string& address, int connections) : address_(address) {
    // At least one connection is opened even for zero or a negative count, because the migrations
    // need it and Acquire would otherwise wait forever.
    for (int i = 0; i < std::max(1, connections); ++i) pool_.push_back(std::make_unique<Connection>(address_));
    Connection& first = *pool_.front();
    first.Begin();
    // The lock lasts until the commit. A node that waited here then reads the version its
    // predecessor committed and does not repeat the steps.
    first.Command(kMigrationLock);
    first.Command("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    first.Command("INSERT INTO schema_version SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM schema_version)");
    const int target = static_cast<int>(std::size(kMigrations));
    // A new database reads version 0 and runs both scripts; one at version 1 runs only the second.
    // If a step throws, the connection closes without a commit and the server discards them all.
    for (int step = first.SchemaVersion(); step < target; ++step) first.Command(kMigrations[step]);
    first.Command(("UPDATE schema_version SET version = " + std::to_string(target)).c_str());
    first.Commit();
    for (auto& connection : pool_) {
        connection->PrepareStatements();
        idle_.push_back(connection.get());
    }
}

// Defined here because destroying the pool needs the complete Connection type, which the header
// only declares.
PostgresAccountStore::~PostgresAccountStore() = default;

PostgresAccountStore::Lease PostgresAccountStore::Acquire() {
    std::unique_lock lock(mutex_);
    // Blocks while every connection is leased. A call must not ask for a second Lease while
    // holding one, or callers could end up waiting for each other.
    available_.wait(lock, [this] { return !idle_.empty(); });
    Connection* c = idle_.back();
    idle_.pop_back();
    // Lease can be neither copied nor moved; returning it directly builds it in the caller, so the
    // connection is released exactly once.
    return Lease(*this, c);
}

void PostgresAccountStore::Release(Connection* connection) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(connection);
    }
    // Notifies after unlocking, so the woken thread does not run straight into a held mutex.
    available_.notify_one();
}

std::optional<std::int64_t> PostgresAccountStore::CreateAccount(const Account& account, std::int64_t now) {
    Lease c = Acquire();
    Result r = c->Run(kCreateAccount, {Text(account.name), Text(account.email), Text(account.passwordHash),
                                       Text(account.birthDate), Text(account.activated ? "t" : "f"), Number(now)});
    if (PQntuples(r.get()) == 0) return std::nullopt;
    return Integer(r, 0, 0);
}

std::optional<Account> PostgresAccountStore::FindByEmail(const std::string& email) {
    if (email.empty()) return std::nullopt;
    Lease c = Acquire();
    Result r = c->Run(kFindByEmail, {Text(email)});
    if (PQntuples(r.get()) == 0) return std::nullopt;
    return ReadAccount(r);
}

std::optional<Account> PostgresAccountStore::FindById(std::int64_t id) {
    Lease c = Acquire();
    Result r = c->Run(kFindById, {Number(id)});
    if (PQntuples(r.get()) == 0) return std::nullopt;
    return ReadAccount(r);
}

// The temporary Lease lives until the end of the full expression, so the connection goes back to
// the pool only after the statement has finished.
void PostgresAccountStore::SetActivated(std::int64_t id) { Acquire()->Run(kSetActivated, {Number(id)}); }

void PostgresAccountStore::SetName(std::int64_t id, const std::string& name) {
    Acquire()->Run(kSetName, {Text(name), Number(id)});
}

bool PostgresAccountStore::SetEmail(std::int64_t id, const std::string& email) {
    Lease c = Acquire();
    c->Begin();
    // Returning here leaves the transaction open for the Lease to roll back. The account's own row
    // is excluded, so changing only the case of its email is allowed.
    if (PQntuples(c->Run(kEmailTakenByOther, {Text(email), Number(id)}).get()) > 0) return false;
    c->Run(kSetEmail, {Text(email), Number(id)});
    c->Commit();
    return true;
}

void PostgresAccountStore::SetPasswordHash(std::int64_t id, const std::string& hash) {
    Acquire()->Run(kSetPasswordHash, {Text(hash), Number(id)});
}

void PostgresAccountStore::StoreToken(const std::string& tokenHash, std::int64_t accountId, std::int64_t expiresAt) {
    Acquire()->Run(kStoreToken, {Bytes(tokenHash), Number(accountId), Number(expiresAt)});
}

std::optional<Account> PostgresAccountStore::FindByToken(const std::string& tokenHash, std::int64_t now) {
    Lease c = Acquire();
    Result r = c->Run(kFindByToken, {Bytes(tokenHash)});
    if (PQntuples(r.get()) == 0) return std::nullopt;
    // The expiry second itself no longer counts: a token expiring at 1000 works at 999 and is
    // deleted at 1000. The delete reuses the connection already held.
    if (Integer(r, 0, 6) <= now) {
        c->Run(kDeleteToken, {Bytes(tokenHash)});
        return std::nullopt;
    }
    return ReadAccount(r);
}

void PostgresAccountStore::RevokeTokens(std::int64_t accountId, const std::string& keptHash) {
    // With an empty keptHash the comparison holds for every stored non-empty hash, so all of the
    // account's tokens go.
    Acquire()->Run(kRevokeTokens, {Number(accountId), Bytes(keptHash)});
}

void PostgresAccountStore::StoreCode(std::int64_t accountId, CodePurpose purpose, const std::string& codeHash,
                                     const std::string& newEmail, std::int64_t expiresAt, int attempts) {
    Acquire()->Run(kStoreCode, {Number(accountId), Number(PurposeValue(purpose)), Bytes(codeHash), Text(newEmail),
                                Number(expiresAt), Number(attempts)});
}

CodeCheck PostgresAccountStore::CheckCode(std::int64_t accountId, CodePurpose purpose, const std::string& codeHash,
                                          std::int64_t now) {
    Lease c = Acquire();
    c->Begin();
    const std::vector<Value> key{Number(accountId), Number(PurposeValue(purpose))};
    Result r = c->Run(kLockCode, {key[0], key[1], Bytes(codeHash)});
    if (PQntuples(r.get()) == 0) return CodeCheck::Missing;
    CodeCheck check = CodeCheck::Wrong;
    // Expiry is tested before the match, so a correct code that comes too late is still Expired.
    if (Integer(r, 0, 1) <= now) check = CodeCheck::Expired;
    else if (Flag(r, 0, 0)) check = CodeCheck::Accepted;
    // An accepted or expired code is deleted, and so is one whose last attempt was wrong. With 3
    // attempts, two wrong codes leave 2 and then 1, the third deletes the row while still
    // answering Wrong, and a fourth finds it Missing.
    if (check != CodeCheck::Wrong || Integer(r, 0, 2) <= 1) c->Run(kDeleteCode, key);
    else c->Run(kUseCodeAttempt, key);
    c->Commit();
    return check;
}

std::optional<std::pair<std::int64_t, std::string>> PostgresAccountStore::FindPendingEmailChange(
    const std::string& newEmail, const std::string& codeHash) {
    if (newEmail.empty()) return std::nullopt;
    Lease c = Acquire();
    Result r = c->Run(kFindPendingEmailChange,
                      {Number(PurposeValue(CodePurpose::EmailChange)), Text(newEmail), Bytes(codeHash)});
    if (PQntuples(r.get()) == 0) return std::nullopt;
    return std::pair{Integer(r, 0, 0), Field(r, 0, 1)};
}

int PostgresAccountStore::CountAttempt(const std::string& key, std::int64_t windowSeconds, std::int64_t now) {
    Lease c = Acquire();
    Result r = c->Run(kCountAttempt, {Text(key), Number(now), Number(windowSeconds)});
    // Finished windows of other keys go now and then; any node may do it.
    if (now % 64 == 0) c->Run(kSweepAttempts, {Number(now)});
    return static_cast<int>(Integer(r, 0, 0));
}

int PostgresAccountStore::AttemptCount(const std::string& key, std::int64_t now) {
    Lease c = Acquire();
    Result r = c->Run(kAttemptCount, {Text(key), Number(now)});
    // No row means that the key was never counted, was reset or has a finished window, all of
    // which count as zero.
    return PQntuples(r.get()) == 0 ? 0 : static_cast<int>(Integer(r, 0, 0));
}

void PostgresAccountStore::ResetAttempts(const std::string& key) { Acquire()->Run(kResetAttempts, {Text(key)}); }

}  // namespace tidewander::server
