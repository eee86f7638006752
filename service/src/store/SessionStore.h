#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/DatabaseConnection.h"

namespace deckstar::service {

// Session tickets and entity tokens. Only a digest of each token is stored; the token itself is
// handed to the client once and never kept or logged.
class SessionStore {
 public:
  enum class Kind { SessionTicket = 0, EntityToken = 1 };

  struct Lookup {
    std::string PlayerId;
    std::string EntityId;
    bool Expired = false;
  };

  explicit SessionStore(DatabaseConnection& connection) : connection(connection) {}

  // Makes a new random token for the player, valid until `expires` (unix seconds).
  std::string Issue(Kind kind, const std::string& playerId, int64_t expires);
  std::optional<Lookup> Find(Kind kind, const std::string& token, int64_t now);
  void DropExpired(int64_t now);

 private:
  DatabaseConnection& connection;
};

}  // namespace deckstar::service
