/*
 * Rates a component by its straight-line distance to a ship position that is fixed at
 * construction. Make a new ordering after the ship has moved; an old one keeps comparing against
 * the earlier position.
 */
#include "combat/PlayerDistanceComparer.h"

#include "combat/PlayerShip.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace deckstar {

PlayerDistanceComparer::PlayerDistanceComparer() {
    if (const PlayerShip* ship = FindObjectOfType<PlayerShip>()) {
        hasShip_ = true;
        ship_ = ship->GetTransform().Position();
    }
}

PlayerDistanceComparer::PlayerDistanceComparer(const Vector3& shipPosition) : hasShip_(true), ship_(shipPosition) {}

float PlayerDistanceComparer::Distance(const Component& component) const {
    return hasShip_ ? Vector3::Distance(ship_, component.GetTransform().Position()) : 0.0f;
}

}  // namespace deckstar
