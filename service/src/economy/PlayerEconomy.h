#pragma once

#include <cstdint>
#include <string>

#include "core/TitleConfig.h"
#include "economy/InventoryRecord.h"
#include "store/DatabaseConnection.h"

namespace deckstar::service {

// One player's economy as a server function sees it inside its transaction: the player data
// record (the title's defaults when none is stored yet) and the "CR" balance.
class PlayerEconomy {
 public:
  PlayerEconomy(DatabaseConnection& connection, const TitleConfig& config, std::string playerId);

  InventoryRecord& Record() { return record; }
  int64_t Credits() const { return credits; }
  // Changes the balance; a result outside 0..int32 max is a ScriptFailure.
  void AddCredits(int64_t delta);
  // Writes the record and the balance; returns the entity's new profile version.
  int64_t Save();
  // The cards of the title the player does not own yet.
  std::vector<std::string> CardsLeftToWin() const;

 private:
  DatabaseConnection& connection;
  const TitleConfig& config;
  std::string playerId;
  InventoryRecord record;
  int64_t credits = 0;
};

}  // namespace deckstar::service
