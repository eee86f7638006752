/*
 * Lends pooled SQLite connections and sets up the file they share. The constructor opens the first
 * connection, switches the file to WAL and creates the tables before it starts the checkpoint
 * thread. Acquire then takes an idle connection or opens another, and the lease's destructor hands
 * it back. A lease must end before the Database does, since it returns its connection through a
 * raw pointer.
 */
#include "store/Database.h"

#include <stdexcept>

#include "core/ServiceError.h"

namespace deckstar::service {

namespace {

const char* const Schema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  id TEXT PRIMARY KEY,
  entity_id TEXT NOT NULL UNIQUE,
  created INTEGER NOT NULL,
  last_login INTEGER,
  username TEXT UNIQUE COLLATE NOCASE,
  email TEXT UNIQUE COLLATE NOCASE,
  password_hash TEXT,
  display_name TEXT,
  contact_email TEXT,
  credits INTEGER NOT NULL DEFAULT 0,
  profile_version INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS devices(
  device_id TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id)
);
CREATE TABLE IF NOT EXISTS sessions(
  token_hash BLOB PRIMARY KEY,
  kind INTEGER NOT NULL,
  player_id TEXT NOT NULL REFERENCES players(id),
  expires INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS sessions_expiry ON sessions(expires);
CREATE TABLE IF NOT EXISTS objects(
  player_id TEXT NOT NULL REFERENCES players(id),
  name TEXT NOT NULL,
  data TEXT NOT NULL,
  PRIMARY KEY(player_id, name)
) WITHOUT ROWID;
)sql";

}  // namespace

Database::Lease::Lease(Database& owner, std::unique_ptr<DatabaseConnection> connection)
    : owner(&owner), connection(std::move(connection)) {}

Database::Lease::~Lease() {
  // A moved-from lease holds a null connection and returns nothing, so a connection goes back to
  // the pool once.
  if (connection) owner->Release(std::move(connection));
}

Database::Database(std::string path) : path(std::move(path)) {
  try {
    auto first = Open();
    first->Execute("PRAGMA journal_mode=WAL");
    first->Execute(Schema);
    idle.push_back(std::move(first));
    // `this->path` is needed because the parameter of that name has been moved from. This
    // connection bypasses Open, so it has no commit watcher.
    checkpointer = std::make_unique<Checkpointer>(std::make_unique<DatabaseConnection>(this->path, writeLock));
  } catch (const ServiceError& e) {
    throw std::runtime_error("cannot use the database " + this->path + ": " + e.what());
  }
}

std::unique_ptr<DatabaseConnection> Database::Open() const {
  auto connection = std::make_unique<DatabaseConnection>(path, writeLock);
  // WAL with NORMAL sync: a commit survives a crash of the service; only a power loss can drop
  // the last commits, never corrupt the file.
  connection->Execute("PRAGMA synchronous=NORMAL");
  // SQLite keeps this setting per connection, not in the file, so it is made on every open.
  connection->Execute("PRAGMA foreign_keys=ON");
  connection->WatchCommits([this](DatabaseConnection& committer, int frames) {
    // Still null while the constructor creates the schema on the first connection.
    if (checkpointer) checkpointer->Committed(committer, frames);
  });
  return connection;
}

Database::Lease Database::Acquire() {
  {
    std::lock_guard lock(mutex);
    if (!idle.empty()) {
      auto connection = std::move(idle.back());
      idle.pop_back();
      return Lease(*this, std::move(connection));
    }
  }
  // Opened after the mutex is released, so a slow open does not hold up other threads. The pool
  // thus grows to the peak number of simultaneous leases.
  try {
    return Lease(*this, Open());
  } catch (const std::runtime_error& e) {
    throw ServiceError(ErrorCode::InternalServerError, e.what());
  }
}

void Database::Release(std::unique_ptr<DatabaseConnection> connection) {
  std::lock_guard lock(mutex);
  idle.push_back(std::move(connection));
}

}  // namespace deckstar::service
