#pragma once

#include <vector>

namespace deckstar {

class PlayerShip;
class Weapon;

// The guns of the player's ship that abilities change: its DefaultWeapons, or every weapon on
// the ship or below it when it lists none.
std::vector<Weapon*> ShipWeapons(const PlayerShip& ship);

}  // namespace deckstar
