#include "cards/ShipWeapons.h"

#include "combat/PlayerShip.h"
#include "weapons/Weapon.h"

namespace deckstar {

std::vector<Weapon*> ShipWeapons(const PlayerShip& ship) { return ship.GetComponentsInChildren<Weapon>(true); }

}  // namespace deckstar
