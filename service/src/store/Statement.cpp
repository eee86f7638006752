/*
 * Drives one borrowed prepared statement through a single use: bind, step, read columns. Failures
 * become ServiceError, with busy and constraint errors reported as ConcurrentEditError. The
 * destructor readies the statement for its next use but does not finalize it, as the connection's
 * cache owns it.
 */
#include "store/Statement.h"

#include <sqlite3.h>

#include "core/ServiceError.h"

namespace deckstar::service {

namespace {

[[noreturn]] void Fail(sqlite3_stmt* stmt, int rc) {
  sqlite3* db = sqlite3_db_handle(stmt);
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
    throw ServiceError(ErrorCode::ConcurrentEditError, "The database is busy; try again");
  }
  if (rc == SQLITE_CONSTRAINT) {
    throw ServiceError(ErrorCode::ConcurrentEditError, std::string("Conflicting change: ") + sqlite3_errmsg(db));
  }
  throw ServiceError(ErrorCode::InternalServerError, std::string("Database error: ") + sqlite3_errmsg(db));
}

void Check(sqlite3_stmt* stmt, int rc) {
  if (rc != SQLITE_OK) Fail(stmt, rc);
}

}  // namespace

Statement::Statement(sqlite3_stmt* stmt) : stmt(stmt) {}

Statement::~Statement() {
  // A statement left mid-read would keep its read transaction open and hold back checkpoints. Its
  // earlier error code is returned again here and can be ignored, since Step has already thrown
  // for it.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

// Parameter indexes start at 1, column indexes at 0. SQLITE_TRANSIENT makes SQLite copy the bytes,
// so a temporary may be passed.
Statement& Statement::Bind(int index, std::string_view text) {
  Check(stmt, sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
  return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
  Check(stmt, sqlite3_bind_int64(stmt, index, value));
  return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
  Check(stmt, sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
  return *this;
}

Statement& Statement::BindNull(int index) {
  Check(stmt, sqlite3_bind_null(stmt, index));
  return *this;
}

bool Statement::Step() {
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail(stmt, rc);
}

// Steps to the end, since a statement's work is complete only at SQLITE_DONE; any rows are
// dropped.
void Statement::Run() {
  while (Step()) {
  }
}

// SQLite counts per connection, so this must be read before another statement there changes rows.
int Statement::Changes() const { return sqlite3_changes(sqlite3_db_handle(stmt)); }

std::string Statement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  if (!text) return {};
  // The size is asked for after the text, so it measures the UTF-8 form, and embedded zero bytes
  // survive.
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// Text turns NULL into an empty string; this keeps the two apart.
std::optional<std::string> Statement::OptionalText(int column) const {
  if (IsNull(column)) return std::nullopt;
  return Text(column);
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt, column); }

bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt, column) == SQLITE_NULL; }

}  // namespace deckstar::service
