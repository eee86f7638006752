#pragma once

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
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

    // The volume in world space as WorldShape gives it, the radius before its sign is dropped.
    struct WorldVolume {
        Vector3 Center;
        float Radius;
    };
    // t is this collider's transform; identityParents tells whether IdentityFrame holds for its
    // parent chain (the physics rebuild asks once for the many colliders under one parent).
    WorldVolume WorldSphere(const Transform& t, bool identityParents) const {
        if (!identityParents) return WorldSphereThroughParents(t);
        // The local values of a root object, or of one under parents that are all at the origin,
        // unturned and unscaled (the projectile area's), are its world values.
        const Vector3 s = t.LocalScale();
        const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        const Vector3 center = Center == Vector3::Zero()
                                   ? t.LocalPosition()
                                   : t.LocalPosition() + t.LocalRotation() * Vector3::Scale(s, Center);
        return {center, Radius * scale};
    }

private:
    WorldVolume WorldSphereThroughParents(const Transform& t) const;
};

}  // namespace deckstar
