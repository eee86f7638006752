#pragma once

namespace deckstar {

class Bullet;
class Enemy;
class PlayerShip;

// Finders of the automatic flight, as turrets use them: the enemy nearest to the player's ship
// inside the visible area, and the projectile on a layer nearest to the ship, inside the
// visible area and in front of the ship.
struct TargetFinder {
    static Enemy* ClosestToPlayer(const PlayerShip& ship);
    static Bullet* ClosestToPlayerOnLayer(const PlayerShip& ship, int layer);
};

}  // namespace deckstar
