#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/RaycastHit.h"

namespace deckstar {

class PhysicsWorld;

// Base of the collision volumes. A collider takes part in contacts and ray casts while it is
// active and enabled; its layer is its object's layer. The volume follows the object's
// transform, scale included.
class Collider : public Component {
    DECKSTAR_COMPONENT(Collider, Component)

public:
    ~Collider() override;

    // Kept with the data; triggers report contacts like any other collider.
    bool IsTrigger = false;

    // The volume in world space, from the transform as it is now.
    virtual CollisionShape WorldShape() const = 0;

    // The nearest point of the volume to p; p itself when it lies inside.
    Vector3 ClosestPoint(const Vector3& p) const { return WorldShape().ClosestPoint(p); }
    deckstar::Bounds Bounds() const { return WorldShape().GetBounds(); }
    int Layer() const;
    // A ray against this collider alone (whatever its layer or enabled state).
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) const;

    // The world this collider is registered with, if any.
    PhysicsWorld* World() const { return world_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    void Unregister();

    PhysicsWorld* world_ = nullptr;
    uint32_t proxy_ = 0;
};

}  // namespace deckstar
