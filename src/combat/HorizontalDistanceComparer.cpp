/*
 * Rates a component by how far it lies to either side of the ship, ignoring the other axes. The
 * ship's position is copied once in the constructor, so an ordering kept while the ship moves goes
 * on measuring from the old place.
 */
#include "combat/HorizontalDistanceComparer.h"

#include <cmath>

#include "combat/PlayerShip.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace deckstar {

HorizontalDistanceComparer::HorizontalDistanceComparer() {
    if (const PlayerShip* ship = FindObjectOfType<PlayerShip>()) {
        hasShip_ = true;
        ship_ = ship->GetTransform().Position();
    }
}

HorizontalDistanceComparer::HorizontalDistanceComparer(const Vector3& shipPosition)
    : hasShip_(true), ship_(shipPosition) {}

float HorizontalDistanceComparer::Distance(const Component& component) const {
    return hasShip_ ? std::fabs(ship_.x - component.GetTransform().Position().x) : 0.0f;
}

}  // namespace deckstar
