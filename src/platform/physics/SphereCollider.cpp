/*
 * Turns the collider's local centre and radius into a world-space sphere, from local values alone
 * when the parents change nothing, otherwise through the whole parent chain.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/IdentityFrame.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(SphereCollider, DECKSTAR_FIELD(Center), DECKSTAR_FIELD(Radius))

CollisionShape SphereCollider::WorldShape() const {
    const Transform& t = GetTransform();
    const WorldVolume v = WorldSphere(t, IdentityFrame::Holds(t.Parent()));
    return CollisionShape::Sphere(v.Center, v.Radius);
}

SphereCollider::WorldVolume SphereCollider::WorldSphereThroughParents(const Transform& t) const {
    const Vector3 s = t.LossyScale();
    // Absolute values let a mirrored axis count by its size: scale (1, -3, 2) with Radius 0.5
    // gives 1.5.
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return {t.TransformPoint(Center), Radius * scale};
}

}  // namespace deckstar
