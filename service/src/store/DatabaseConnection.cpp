/*
 * Wraps one SQLite handle: opens it, caches its prepared statements and turns error codes into
 * exceptions. Query prepares a text once and then hands out the same compiled statement, while
 * Execute compiles its text on each call. After WatchCommits, a commit in WAL mode passes the
 * log's length to the watcher, which may call CheckpointPassive on the same connection.
 */
#include "store/DatabaseConnection.h"

#include <sqlite3.h>

#include <stdexcept>

#include "core/ServiceError.h"

namespace deckstar::service {

DatabaseConnection::DatabaseConnection(const std::string& path, std::mutex& writeLock) : writeLock(writeLock) {
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually supplies a handle even when opening fails; it carries the message and must
    // still be closed.
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    db = nullptr;
    throw std::runtime_error("cannot open the database " + path + ": " + message);
  }
  sqlite3_busy_timeout(db, 5000);
  // The error handling compares primary codes: an extended code such as SQLITE_CONSTRAINT_UNIQUE
  // (2067) would not equal SQLITE_CONSTRAINT (19).
  sqlite3_extended_result_codes(db, 0);
}

DatabaseConnection::~DatabaseConnection() {
  // sqlite3_close refuses to close a connection that still has unfinalized statements.
  for (auto& [sql, stmt] : statements) sqlite3_finalize(stmt);
  sqlite3_close(db);
}

void DatabaseConnection::WatchCommits(std::function<void(DatabaseConnection&, int)> watcher) {
  commitWatcher = std::move(watcher);
  sqlite3_wal_hook(
      db,
      [](void* raw, sqlite3*, const char*, int frames) {
        auto* self = static_cast<DatabaseConnection*>(raw);
        self->commitWatcher(*self, frames);
        return SQLITE_OK;
      },
      this);
}

bool DatabaseConnection::CheckpointPassive() {
  int logFrames = 0;
  int copied = 0;
  int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
  // A reader on an old snapshot can end the copy early with SQLITE_OK: 900 of 1200 frames copied
  // gives false.
  return rc == SQLITE_OK && copied == logFrames;
}

// Two live Statements from the same literal would share one cursor, so the first must be gone
// before that literal is queried again.
Statement DatabaseConnection::Query(const char* sql) {
  // Keyed by the address of the literal: every call site passes fixed text.
  auto it = statements.find(sql);
  if (it == statements.end()) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
      throw ServiceError(ErrorCode::InternalServerError, std::string("Database error: ") + sqlite3_errmsg(db));
    }
    it = statements.emplace(sql, stmt).first;
  }
  return Statement(it->second);
}

void DatabaseConnection::Execute(const char* sql) {
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string message = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
      throw ServiceError(ErrorCode::ConcurrentEditError, "The database is busy; try again");
    }
    throw ServiceError(ErrorCode::InternalServerError, "Database error: " + message);
  }
}

}  // namespace deckstar::service
