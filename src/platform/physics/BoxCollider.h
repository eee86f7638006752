#pragma once

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace deckstar {

// A box volume: Center and Size in the object's local space, turning with the object.
class BoxCollider : public Collider {
    DECKSTAR_COMPONENT(BoxCollider, Collider)

public:
    Vector3 Center;
    Vector3 Size = Vector3::One();

    CollisionShape WorldShape() const override;

    // The volume in world space as WorldShape builds it from: centre, rotation and half size.
    struct WorldPose {
        Vector3 Center;
        Quaternion Rotation;
        Vector3 HalfExtents;
    };
    // t is this collider's transform; identityParents tells whether IdentityFrame holds for its
    // parent chain.
    WorldPose WorldBox(const Transform& t, bool identityParents) const {
        if (!identityParents) return WorldBoxThroughParents(t);
        // The local values of a root object, or of one under parents that are all at the origin,
        // unturned and unscaled (the projectile area's), are its world values.
        const Vector3 s = t.LocalScale();
        const Quaternion q = t.LocalRotation();
        const Vector3 center =
            Center == Vector3::Zero() ? t.LocalPosition() : t.LocalPosition() + q * Vector3::Scale(s, Center);
        return {center, q, Vector3::Scale(Size, s) * 0.5f};
    }

private:
    WorldPose WorldBoxThroughParents(const Transform& t) const;
};

}  // namespace deckstar
