#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace deckstar::service {

// The title's configuration: its id, the title data handed out at login (prices among it), the
// catalogue of cards and ships that can be won or bought, and what every new player starts with.
class TitleConfig {
 public:
  // Thrown for a configuration that cannot be used; the text names the member at fault.
  class Invalid : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static constexpr const char* AbilityUnlockCostKey = "AbilityUnlockCost";
  static constexpr const char* InitialShipUnlockCostKey = "InitialShipUnlockCost";
  static constexpr const char* LootBoxCostKey = "LootBoxCost";
  static constexpr const char* ShipVariantCostKey = "ShipVariantCost";

  static TitleConfig Builtin();
  static TitleConfig FromJsonText(const std::string& text);
  static TitleConfig FromFile(const std::string& path);
  static TitleConfig FromJson(const nlohmann::json& json);

  nlohmann::json ToJson() const;

  // A price from the title data (validated when the configuration was loaded).
  int32_t Price(const std::string& key) const;
  bool IsCard(const std::string& id) const;
  bool IsShip(const std::string& id) const;

  std::string TitleId;
  std::map<std::string, std::string> TitleData;
  std::vector<std::string> Cards;
  std::vector<std::string> Ships;
  int32_t StartingCredits = 0;
  std::vector<std::string> DefaultCardIds;
  std::vector<std::vector<std::string>> DefaultDecks;
  std::vector<std::string> DefaultShipIds;
  std::string DefaultSelectedShip;
};

}  // namespace deckstar::service
