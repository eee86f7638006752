#pragma once

namespace deckstar {

class Bullet;
class Enemy;
class PlayerShip;

// The ship's finders as turrets use them (SimplePlayerMovement's searches around this ship): the
// enemy nearest to the player's ship inside the visible area, and the projectile on a layer
// nearest to the ship, inside the visible area, ahead of the ship and not a spiral volley.
struct TargetFinder {
    static Enemy* ClosestToPlayer(const PlayerShip& ship);
    static Bullet* ClosestToPlayerOnLayer(const PlayerShip& ship, int layer);
};

}  // namespace deckstar
