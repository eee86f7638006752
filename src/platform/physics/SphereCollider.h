#pragma once

#include "platform/physics/Collider.h"

namespace deckstar {

// A sphere volume: Center in the object's local space; the radius grows with the largest axis
// of the object's scale.
class SphereCollider : public Collider {
    DECKSTAR_COMPONENT(SphereCollider, Collider)

public:
    Vector3 Center;
    float Radius = 0.5f;

    CollisionShape WorldShape() const override;
};

}  // namespace deckstar
