/*
 * Maps the players and devices tables to PlayerRow values and single-column updates. The lookups
 * share one column list and go through FindWhere to FindOne, which copies the row out. The setters
 * are plain updates by id: an unknown id matches no row and is not reported, whereas the Credits
 * and ProfileVersion reads throw. Transactions are left to the caller.
 */
#include "store/PlayerStore.h"

#include "auth/SecureRandom.h"
#include "core/ServiceError.h"

namespace deckstar::service {

namespace {

// The column order must match the indexes 0 to 10 in FindOne. A macro lets the compiler join it
// with each WHERE clause into one literal, whose fixed address Query needs as its cache key.
#define PLAYER_COLUMNS                                                                                  \
  "SELECT id, entity_id, created, last_login, username, email, password_hash, display_name, contact_email," \
  " credits, profile_version FROM players "

}  // namespace

std::optional<PlayerRow> PlayerStore::FindOne(Statement& statement) {
  if (!statement.Step()) return std::nullopt;
  PlayerRow row;
  row.Id = statement.Text(0);
  row.EntityId = statement.Text(1);
  row.Created = statement.Int(2);
  // Int reads NULL as 0, so the check keeps "no login yet" apart from a login at time 0.
  if (!statement.IsNull(3)) row.LastLogin = statement.Int(3);
  row.Username = statement.OptionalText(4);
  row.Email = statement.OptionalText(5);
  row.PasswordHash = statement.OptionalText(6);
  row.DisplayName = statement.OptionalText(7);
  row.ContactEmail = statement.OptionalText(8);
  row.Credits = statement.Int(9);
  row.ProfileVersion = statement.Int(10);
  return row;
}

// The row must be copied out before `statement` is destroyed, because that resets the cursor.
std::optional<PlayerRow> PlayerStore::FindWhere(const char* sql, const std::string& value) {
  auto statement = connection.Query(sql);
  statement.Bind(1, value);
  return FindOne(statement);
}

std::optional<PlayerRow> PlayerStore::FindById(const std::string& id) {
  return FindWhere(PLAYER_COLUMNS "WHERE id = ?1", id);
}

// For an unknown device the subquery yields NULL, and `id = NULL` matches no row, so the result is
// nullopt.
std::optional<PlayerRow> PlayerStore::FindByDevice(const std::string& deviceId) {
  return FindWhere(PLAYER_COLUMNS "WHERE id = (SELECT player_id FROM devices WHERE device_id = ?1)", deviceId);
}

// The column's NOCASE collation applies, so "Alice" finds "alice"; it folds ASCII letters only.
std::optional<PlayerRow> PlayerStore::FindByUsername(const std::string& username) {
  return FindWhere(PLAYER_COLUMNS "WHERE username = ?1", username);
}

std::optional<PlayerRow> PlayerStore::FindByEmail(const std::string& email) {
  return FindWhere(PLAYER_COLUMNS "WHERE email = ?1", email);
}

// Username and email stay NULL, which a UNIQUE column allows in many rows. The returned row is
// built in memory, not read back, so its defaults must agree with the schema's, such as profile
// version 0.
PlayerRow PlayerStore::Create(int64_t startingCredits, int64_t now) {
  PlayerRow row;
  row.Id = SecureRandom::Hex(8);
  row.EntityId = SecureRandom::Hex(8);
  row.Created = now;
  row.Credits = startingCredits;
  connection.Query("INSERT INTO players(id, entity_id, created, credits) VALUES(?1, ?2, ?3, ?4)")
      .Bind(1, row.Id)
      .Bind(2, row.EntityId)
      .Bind(3, now)
      .Bind(4, startingCredits)
      .Run();
  return row;
}

// A plain insert: a device that is already linked throws ConcurrentEditError and keeps its old
// player.
void PlayerStore::LinkDevice(const std::string& deviceId, const std::string& playerId) {
  connection.Query("INSERT INTO devices(device_id, player_id) VALUES(?1, ?2)").Bind(1, deviceId).Bind(2, playerId).Run();
}

void PlayerStore::SetLastLogin(const std::string& playerId, int64_t when) {
  connection.Query("UPDATE players SET last_login = ?2 WHERE id = ?1").Bind(1, playerId).Bind(2, when).Run();
}

// One statement sets all three, so a username or email taken by another player, in whatever letter
// case, throws ConcurrentEditError and leaves the account as it was.
void PlayerStore::SetCredentials(const std::string& playerId, const std::string& username, const std::string& email,
                                 const std::string& passwordHash) {
  connection.Query("UPDATE players SET username = ?2, email = ?3, password_hash = ?4 WHERE id = ?1")
      .Bind(1, playerId)
      .Bind(2, username)
      .Bind(3, email)
      .Bind(4, passwordHash)
      .Run();
}

void PlayerStore::SetDisplayName(const std::string& playerId, const std::string& name) {
  connection.Query("UPDATE players SET display_name = ?2 WHERE id = ?1").Bind(1, playerId).Bind(2, name).Run();
}

void PlayerStore::SetContactEmail(const std::string& playerId, const std::string& email) {
  connection.Query("UPDATE players SET contact_email = ?2 WHERE id = ?1").Bind(1, playerId).Bind(2, email).Run();
}

int64_t PlayerStore::Credits(const std::string& playerId) {
  auto statement = connection.Query("SELECT credits FROM players WHERE id = ?1");
  statement.Bind(1, playerId);
  if (!statement.Step()) throw ServiceError(ErrorCode::AccountNotFound, "User not found");
  return statement.Int(0);
}

// Writes an absolute balance. A caller that derives it from Credits must keep both calls in one
// write transaction: two spends of 30 that both read 100 would both store 70.
void PlayerStore::SetCredits(const std::string& playerId, int64_t credits) {
  connection.Query("UPDATE players SET credits = ?2 WHERE id = ?1").Bind(1, playerId).Bind(2, credits).Run();
}

int64_t PlayerStore::ProfileVersion(const std::string& playerId) {
  auto statement = connection.Query("SELECT profile_version FROM players WHERE id = ?1");
  statement.Bind(1, playerId);
  if (!statement.Step()) throw ServiceError(ErrorCode::ProfileDoesNotExist, "Entity profile not found");
  return statement.Int(0);
}

// The addition happens inside the UPDATE, so no increment is lost; a new player goes from 0 to 1.
// The value is read back separately, so without a transaction it may include another connection's
// raise. An unknown id throws from ProfileVersion.
int64_t PlayerStore::RaiseProfileVersion(const std::string& playerId) {
  connection.Query("UPDATE players SET profile_version = profile_version + 1 WHERE id = ?1").Bind(1, playerId).Run();
  return ProfileVersion(playerId);
}

}  // namespace deckstar::service
