#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/IdentityFrame.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(SphereCollider, DECKSTAR_FIELD(Center), DECKSTAR_FIELD(Radius))

CollisionShape SphereCollider::WorldShape() const {
    const Transform& t = GetGameObject()->GetTransform();
    if (IdentityFrame::Holds(t.Parent())) {
        // The local values of a root object, or of one under parents that are all at the origin,
        // unturned and unscaled (the projectile area's), are its world values.
        const Vector3 s = t.LocalScale();
        const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        const Vector3 center = Center == Vector3::Zero()
                                   ? t.LocalPosition()
                                   : t.LocalPosition() + t.LocalRotation() * Vector3::Scale(s, Center);
        return CollisionShape::Sphere(center, Radius * scale);
    }
    Vector3 s = t.LossyScale();
    float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return CollisionShape::Sphere(t.TransformPoint(Center), Radius * scale);
}

}  // namespace deckstar
