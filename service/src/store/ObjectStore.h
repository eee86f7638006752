#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/DatabaseConnection.h"

namespace deckstar::service {

// The named JSON objects of each player's entity, stored as JSON text.
class ObjectStore {
 public:
  explicit ObjectStore(DatabaseConnection& connection) : connection(connection) {}

  std::vector<std::pair<std::string, std::string>> All(const std::string& playerId);
  std::optional<std::string> Find(const std::string& playerId, const std::string& name);
  void Put(const std::string& playerId, const std::string& name, const std::string& json);
  void Remove(const std::string& playerId, const std::string& name);

 private:
  DatabaseConnection& connection;
};

}  // namespace deckstar::service
