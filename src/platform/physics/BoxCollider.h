#pragma once

#include "platform/physics/Collider.h"

namespace deckstar {

// A box volume: Center and Size in the object's local space, turning with the object.
class BoxCollider : public Collider {
    DECKSTAR_COMPONENT(BoxCollider, Collider)

public:
    Vector3 Center;
    Vector3 Size = Vector3::One();

    CollisionShape WorldShape() const override;
};

}  // namespace deckstar
