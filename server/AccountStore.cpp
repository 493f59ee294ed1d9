#include "server/AccountStore.h"

namespace tidewander::server {
namespace {
const char* kSchema = R"(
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
)";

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

AccountStore::AccountStore(const std::filesystem::path& databaseFile) : db_(databaseFile) {
    db_.ExecuteScript(kSchema);
}

std::optional<std::int64_t> AccountStore::CreateAccount(const Account& account, std::int64_t now) {
    std::lock_guard lock(mutex_);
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
    if (db_.ChangedRows() == 0) return std::nullopt;
    return db_.LastInsertId();
}

std::optional<Account> AccountStore::FindByEmail(const std::string& email) {
    if (email.empty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    auto query = db_.Prepare(std::string(kAccountColumns) + "FROM accounts WHERE email = ?1");
    if (!query.Bind(email).Step()) return std::nullopt;
    return ReadAccount(query);
}

std::optional<Account> AccountStore::FindById(std::int64_t id) {
    std::lock_guard lock(mutex_);
    auto query = db_.Prepare(std::string(kAccountColumns) + "FROM accounts WHERE id = ?1");
    if (!query.Bind(id).Step()) return std::nullopt;
    return ReadAccount(query);
}

void AccountStore::SetActivated(std::int64_t id) {
    std::lock_guard lock(mutex_);
    db_.Prepare("UPDATE accounts SET activated = 1 WHERE id = ?1").Bind(id).Run();
}

void AccountStore::SetName(std::int64_t id, const std::string& name) {
    std::lock_guard lock(mutex_);
    db_.Prepare("UPDATE accounts SET name = ?1 WHERE id = ?2").Bind(name).Bind(id).Run();
}

bool AccountStore::SetEmail(std::int64_t id, const std::string& email) {
    std::lock_guard lock(mutex_);
    auto other = db_.Prepare("SELECT 1 FROM accounts WHERE email = ?1 AND id <> ?2");
    if (other.Bind(email).Bind(id).Step()) return false;
    db_.Prepare("UPDATE accounts SET email = ?1 WHERE id = ?2").Bind(email).Bind(id).Run();
    return true;
}

void AccountStore::SetPasswordHash(std::int64_t id, const std::string& hash) {
    std::lock_guard lock(mutex_);
    db_.Prepare("UPDATE accounts SET password_hash = ?1 WHERE id = ?2").Bind(hash).Bind(id).Run();
}

void AccountStore::StoreToken(const std::string& tokenHash, std::int64_t accountId,
                              std::int64_t expiresAt) {
    std::lock_guard lock(mutex_);
    db_.Prepare("INSERT INTO tokens (hash, account_id, expires_at) VALUES (?1, ?2, ?3)")
        .BindBlob(tokenHash)
        .Bind(accountId)
        .Bind(expiresAt)
        .Run();
}

std::optional<Account> AccountStore::FindByToken(const std::string& tokenHash, std::int64_t now) {
    std::lock_guard lock(mutex_);
    auto query = db_.Prepare(std::string(kAccountColumns) +
                             ", tokens.expires_at FROM tokens JOIN accounts ON accounts.id = "
                             "tokens.account_id WHERE tokens.hash = ?1");
    if (!query.BindBlob(tokenHash).Step()) return std::nullopt;
    if (query.Integer(6) <= now) {
        db_.Prepare("DELETE FROM tokens WHERE hash = ?1").BindBlob(tokenHash).Run();
        return std::nullopt;
    }
    return ReadAccount(query);
}

void AccountStore::RevokeTokens(std::int64_t accountId, const std::string& keptHash) {
    std::lock_guard lock(mutex_);
    db_.Prepare("DELETE FROM tokens WHERE account_id = ?1 AND hash <> ?2")
        .Bind(accountId)
        .BindBlob(keptHash)
        .Run();
}

void AccountStore::StoreCode(std::int64_t accountId, CodePurpose purpose,
                             const std::string& codeHash, const std::string& newEmail,
                             std::int64_t expiresAt, int attempts) {
    std::lock_guard lock(mutex_);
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

CodeCheck AccountStore::CheckCode(std::int64_t accountId, CodePurpose purpose,
                                  const std::string& codeHash, std::int64_t now) {
    std::lock_guard lock(mutex_);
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
    if (query.Integer(1) <= now) {
        remove();
        return CodeCheck::Expired;
    }
    if (query.Blob(0) == codeHash) {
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

std::optional<std::pair<std::int64_t, std::string>> AccountStore::FindPendingEmailChange(
    const std::string& newEmail, const std::string& codeHash) {
    if (newEmail.empty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    auto query = db_.Prepare(
        "SELECT account_id, new_email FROM codes WHERE purpose = ?1 AND new_email = ?2 "
        "ORDER BY code_hash = ?3 DESC, account_id LIMIT 1");
    if (!query.Bind(PurposeValue(CodePurpose::EmailChange))
             .Bind(newEmail)
             .BindBlob(codeHash)
             .Step())
        return std::nullopt;
    return std::pair{query.Integer(0), query.Text(1)};
}

}  // namespace tidewander::server
