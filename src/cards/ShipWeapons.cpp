#include "cards/ShipWeapons.h"

#include "combat/PlayerShip.h"
#include "weapons/Weapon.h"

namespace deckstar {

std::vector<Weapon*> ShipWeapons(const PlayerShip& ship) {
    std::vector<Weapon*> weapons;
    for (const Ref<Weapon>& weapon : ship.DefaultWeapons)
        if (Weapon* w = weapon.Get()) weapons.push_back(w);
    // A ship that lists no default weapons has every gun on it changed.
    if (ship.DefaultWeapons.empty()) weapons = ship.GetComponentsInChildren<Weapon>(true);
    return weapons;
}

}  // namespace deckstar
