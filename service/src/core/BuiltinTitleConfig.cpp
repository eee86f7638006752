/*
 * Supplies the JSON text that TitleConfig::Builtin parses under the same checks as any other
 * configuration. Its lists depend on each other: deck cards must be in OwnedCardIds, those in
 * Cards, and the owned and selected ships likewise, or Builtin throws.
 */
#include "core/BuiltinTitleConfig.h"

namespace deckstar::service {

const char* BuiltinTitleConfigText() {
  // Prices must stay quoted strings, while StartingCredits must be a number.
  return R"json(
{
  "TitleId": "DECK1",
  "TitleData": {
    "AbilityUnlockCost": "250",
    "InitialShipUnlockCost": "1000",
    "LootBoxCost": "400",
    "ShipVariantCost": "600"
  },
  "Cards": [
    "DeflectBullet",
    "HomingShot",
    "HomingTripleShot",
    "IncreaseBulletSize",
    "IncreaseFireRate",
    "Missile",
    "RestoreShield",
    "TeleportShip",
    "SpawnTurret",
    "CounterMeasures"
  ],
  "Ships": ["BaseShip", "LaserShip"],
  "Defaults": {
    "StartingCredits": 500,
    "OwnedCardIds": ["HomingShot", "IncreaseFireRate", "RestoreShield", "Missile", "DeflectBullet", "TeleportShip"],
    "Decks": [
      {"CardIds": ["HomingShot", "IncreaseFireRate", "RestoreShield", "Missile", "DeflectBullet", "TeleportShip"]}
    ],
    "OwnedShipIds": ["BaseShip"],
    "SelectedShip": "BaseShip"
  }
}
)json";
}

}  // namespace deckstar::service
