/*
 * Reads and writes rows of the objects table, keyed by player and name, through cached statements
 * on a borrowed connection. It opens no transaction, so a caller that needs several calls to take
 * effect together must open one.
 */
#include "store/ObjectStore.h"

namespace deckstar::service {

std::vector<std::pair<std::string, std::string>> ObjectStore::All(const std::string& playerId) {
  auto statement = connection.Query("SELECT name, data FROM objects WHERE player_id = ?1 ORDER BY name");
  statement.Bind(1, playerId);
  std::vector<std::pair<std::string, std::string>> objects;
  while (statement.Step()) objects.emplace_back(statement.Text(0), statement.Text(1));
  return objects;
}

// No row gives nullopt, which stays distinct from a stored empty text.
std::optional<std::string> ObjectStore::Find(const std::string& playerId, const std::string& name) {
  auto statement = connection.Query("SELECT data FROM objects WHERE player_id = ?1 AND name = ?2");
  statement.Bind(1, playerId).Bind(2, name);
  if (!statement.Step()) return std::nullopt;
  return statement.Text(0);
}

// An existing name has its data replaced; an unknown player breaks the foreign key and throws
// ConcurrentEditError.
void ObjectStore::Put(const std::string& playerId, const std::string& name, const std::string& json) {
  connection
      .Query("INSERT INTO objects(player_id, name, data) VALUES(?1, ?2, ?3)"
             " ON CONFLICT(player_id, name) DO UPDATE SET data = excluded.data")
      .Bind(1, playerId)
      .Bind(2, name)
      .Bind(3, json)
      .Run();
}

// Removing a name that is not there changes nothing and raises no error.
void ObjectStore::Remove(const std::string& playerId, const std::string& name) {
  connection.Query("DELETE FROM objects WHERE player_id = ?1 AND name = ?2").Bind(1, playerId).Bind(2, name).Run();
}

}  // namespace deckstar::service
