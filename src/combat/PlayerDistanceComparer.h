#pragma once

#include "combat/ComponentOrdering.h"
#include "platform/math/Vector3.h"

namespace deckstar {

// Nearest first by 3D distance from the player's ship. The ship is looked up (the first
// PlayerShip of the scene) when the ordering is made; without one every object is at distance 0.
class PlayerDistanceComparer : public ComponentOrdering {
public:
    PlayerDistanceComparer();
    explicit PlayerDistanceComparer(const Vector3& shipPosition);

    float Distance(const Component& component) const override;

private:
    bool hasShip_ = false;
    Vector3 ship_;
};

}  // namespace deckstar
