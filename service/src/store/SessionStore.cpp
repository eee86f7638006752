/*
 * Issues tokens and looks them up by digest. Issue returns the plain token and stores its digest
 * with kind, player and expiry; Find hashes the presented token the same way to reach that row.
 */
#include "store/SessionStore.h"

#include "auth/SecureRandom.h"

namespace deckstar::service {

std::string SessionStore::Issue(Kind kind, const std::string& playerId, int64_t expires) {
  // 256 random bits; the player id prefix only helps a person reading a client log tell tickets apart.
  std::string token = playerId + "-" + SecureRandom::Token(32);
  connection.Query("INSERT INTO sessions(token_hash, kind, player_id, expires) VALUES(?1, ?2, ?3, ?4)")
      .BindBlob(1, SecureRandom::TokenDigest(token))
      .Bind(2, static_cast<int64_t>(kind))
      .Bind(3, playerId)
      .Bind(4, expires)
      .Run();
  return token;
}

// Matching on kind keeps a session ticket from being accepted as an entity token. An expired row
// is still returned, flagged, until DropExpired deletes it; after that the result is nullopt.
std::optional<SessionStore::Lookup> SessionStore::Find(Kind kind, const std::string& token, int64_t now) {
  auto statement = connection.Query(
      "SELECT s.player_id, p.entity_id, s.expires FROM sessions s JOIN players p ON p.id = s.player_id"
      " WHERE s.token_hash = ?1 AND s.kind = ?2");
  statement.BindBlob(1, SecureRandom::TokenDigest(token)).Bind(2, static_cast<int64_t>(kind));
  if (!statement.Step()) return std::nullopt;
  // The expiry second itself counts as expired: with `expires` 1000, 999 is valid and 1000 is not.
  return Lookup{statement.Text(0), statement.Text(1), statement.Int(2) <= now};
}

void SessionStore::DropExpired(int64_t now) {
  connection.Query("DELETE FROM sessions WHERE expires <= ?1").Bind(1, now).Run();
}

}  // namespace deckstar::service
