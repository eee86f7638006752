/*
 * Loads one player's record and balance on construction, lets a server function change them in
 * memory, and writes both back on Save. Changes without a following Save are lost. Reads and
 * writes go through the same connection, so they belong to the transaction the caller has open on
 * it.
 */
#include "economy/PlayerEconomy.h"

#include <limits>

#include "economy/ScriptFailure.h"
#include "store/ObjectStore.h"
#include "store/PlayerStore.h"

namespace deckstar::service {

PlayerEconomy::PlayerEconomy(DatabaseConnection& connection, const TitleConfig& config, std::string playerId)
    : connection(connection), config(config), playerId(std::move(playerId)) {
  auto stored = ObjectStore(connection).Find(this->playerId, InventoryRecord::SaveId);
  if (stored) {
    auto parsed = nlohmann::json::parse(*stored, nullptr, false);
    // Text that does not parse gives an empty record, not the title's defaults.
    record = InventoryRecord::FromStored(parsed.is_discarded() ? nlohmann::json::object() : parsed);
  } else {
    record = InventoryRecord::Defaults(config);
  }
  credits = PlayerStore(connection).Credits(this->playerId);
}

void PlayerEconomy::AddCredits(int64_t delta) {
  // Checked before it is stored: with 100 credits, a delta of -150 gives -50, throws and leaves
  // 100.
  int64_t next = credits + delta;
  if (next < 0) throw ScriptFailure("Not enough credits");
  if (next > std::numeric_limits<int32_t>::max()) throw ScriptFailure("The credit balance would overflow");
  credits = next;
}

int64_t PlayerEconomy::Save() {
  ObjectStore(connection).Put(playerId, InventoryRecord::SaveId, record.ToJson().dump());
  PlayerStore players(connection);
  players.SetCredits(playerId, credits);
  return players.RaiseProfileVersion(playerId);
}

std::vector<std::string> PlayerEconomy::CardsLeftToWin() const {
  std::vector<std::string> left;
  for (const auto& id : config.Cards) {
    if (!record.OwnsCard(id)) left.push_back(id);
  }
  return left;
}

}  // namespace deckstar::service
