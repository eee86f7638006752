#pragma once

#include <nlohmann/json.hpp>

#include "api/RequestBody.h"
#include "api/ServiceContext.h"
#include "store/DatabaseConnection.h"
#include "store/PlayerStore.h"

namespace deckstar::service {

// Finishes a login that has established the player: issues a session ticket and an entity token,
// records the login time and answers with what InfoRequestParameters asked for.
class LoginResponder {
 public:
  explicit LoginResponder(const ServiceContext& context) : context(context) {}

  // Call inside the login's write transaction; returns the login result `data`.
  nlohmann::json Respond(DatabaseConnection& connection, const PlayerRow& player, bool newlyCreated,
                         const RequestBody& request) const;

  static nlohmann::json EntityKey(const std::string& entityId);

 private:
  nlohmann::json InfoPayload(const PlayerRow& player, bool newlyCreated, const RequestBody& request) const;

  const ServiceContext& context;
};

}  // namespace deckstar::service
