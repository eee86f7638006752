#include "weapons/TargetFinder.h"

#include "combat/Enemy.h"
#include "combat/PlayerShip.h"
#include "combat/SimplePlayerMovement.h"
#include "weapons/Bullet.h"

namespace deckstar {

// The searches run around the ship itself, so a ship without its movement (a test rig, a
// display copy) is served the same way.
Enemy* TargetFinder::ClosestToPlayer(const PlayerShip& ship) {
    return SimplePlayerMovement::ClosestToShip<Enemy>(ship.GetTransform(), std::nullopt);
}

Bullet* TargetFinder::ClosestToPlayerOnLayer(const PlayerShip& ship, int layer) {
    return SimplePlayerMovement::ClosestToShip<Bullet>(ship.GetTransform(), layer);
}

}  // namespace deckstar
