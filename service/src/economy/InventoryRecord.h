#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/TitleConfig.h"

namespace deckstar::service {

struct StoredDeck {
  std::vector<std::string> CardIds;
};

// The player data object "InventoryData" as the service keeps it. The economy members (pending
// credits, unopened loot boxes, owned cards and ships) change only through the server functions;
// a client write may change only the deck, the current deck, the new marks and the selected ship.
class InventoryRecord {
 public:
  static constexpr const char* SaveId = "InventoryData";

  static InventoryRecord Defaults(const TitleConfig& config);
  // Reads a stored object; members of the wrong type read as their defaults.
  static InventoryRecord FromStored(const nlohmann::json& json);
  nlohmann::json ToJson() const;

  // Takes over the members a client may change from its object, limited to what the player owns.
  // A member the client left out keeps its value; a member of the wrong shape is an InvalidParams
  // error naming it.
  void ApplyClientWrite(const nlohmann::json& client);

  bool OwnsCard(const std::string& id) const;
  bool OwnsShip(const std::string& id) const;

  std::vector<StoredDeck> Decks;
  int32_t CurrentDeck = 0;
  std::vector<std::string> OwnedCardIds;
  std::vector<std::string> NewCardIds;
  std::vector<std::string> OwnedShipIds;
  std::vector<std::string> NewShipIds;
  std::optional<std::string> SelectedShip;
  int32_t PendingCredits = 0;
  int32_t UnopenedLootBoxes = 0;
};

}  // namespace deckstar::service
