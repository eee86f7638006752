#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/DatabaseConnection.h"

namespace deckstar::service {

// The stored account of one player.
struct PlayerRow {
  std::string Id;
  std::string EntityId;
  int64_t Created = 0;
  std::optional<int64_t> LastLogin;
  std::optional<std::string> Username;
  std::optional<std::string> Email;
  std::optional<std::string> PasswordHash;
  std::optional<std::string> DisplayName;
  std::optional<std::string> ContactEmail;
  int64_t Credits = 0;
  int64_t ProfileVersion = 0;
};

// Accounts, their devices, the "CR" balance and the entity's profile version.
class PlayerStore {
 public:
  explicit PlayerStore(DatabaseConnection& connection) : connection(connection) {}

  std::optional<PlayerRow> FindById(const std::string& id);
  std::optional<PlayerRow> FindByDevice(const std::string& deviceId);
  std::optional<PlayerRow> FindByUsername(const std::string& username);
  std::optional<PlayerRow> FindByEmail(const std::string& email);

  PlayerRow Create(int64_t startingCredits, int64_t now);
  void LinkDevice(const std::string& deviceId, const std::string& playerId);
  void SetLastLogin(const std::string& playerId, int64_t when);
  void SetCredentials(const std::string& playerId, const std::string& username, const std::string& email,
                      const std::string& passwordHash);
  void SetDisplayName(const std::string& playerId, const std::string& name);
  void SetContactEmail(const std::string& playerId, const std::string& email);

  int64_t Credits(const std::string& playerId);
  void SetCredits(const std::string& playerId, int64_t credits);
  int64_t ProfileVersion(const std::string& playerId);
  // Raises the entity's profile version by one and returns the new value.
  int64_t RaiseProfileVersion(const std::string& playerId);

 private:
  std::optional<PlayerRow> FindOne(Statement& statement);
  // The one player a fixed query with one text parameter (?1) finds.
  std::optional<PlayerRow> FindWhere(const char* sql, const std::string& value);

  DatabaseConnection& connection;
};

}  // namespace deckstar::service
