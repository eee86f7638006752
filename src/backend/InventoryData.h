#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/DeckData.h"
#include "platform/net/PlayFabModels.h"

namespace deckstar {

// The player data record exchanged with the service as the entity object "InventoryData".
struct InventoryData {
    static constexpr const char* SaveId = "InventoryData";

    std::vector<DeckData> Decks;
    int32_t CurrentDeck = 0;
    std::vector<std::string> OwnedCardIds;
    std::vector<std::string> NewCardIds;
    std::vector<std::string> OwnedShipIds;
    std::vector<std::string> NewShipIds;
    std::optional<std::string> SelectedShip;
    int32_t PendingCredits = 0;
    int32_t UnopenedLootBoxes = 0;

    bool operator==(const InventoryData&) const = default;

    // Reads a stored object leniently, because older game versions and the server functions
    // wrote it too: whole numbers may come as numbers or numeric strings (fractions cut off),
    // members of the wrong type read as their defaults, unknown members are ignored. A "Decks"
    // member that is not an array yields no decks and a warning; the rest is still read.
    static InventoryData FromJson(const Json& json);
    // The stored shape; SelectedShip is left out when there is none.
    Json ToJson() const;

    // A whole number as the stored object may hold it; 0 for anything else.
    static int32_t ReadWholeNumber(const Json& value);
};

}  // namespace deckstar
