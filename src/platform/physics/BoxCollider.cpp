#include "platform/physics/BoxCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/IdentityFrame.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(BoxCollider, DECKSTAR_FIELD(Center), DECKSTAR_FIELD(Size))

CollisionShape BoxCollider::WorldShape() const {
    const Transform& t = GetTransform();
    if (IdentityFrame::Holds(t.Parent())) {
        // The local values of a root object, or of one under parents that are all at the origin,
        // unturned and unscaled (the projectile area's), are its world values.
        const Vector3 s = t.LocalScale();
        const Quaternion q = t.LocalRotation();
        const Vector3 center = Center == Vector3::Zero() ? t.LocalPosition()
                                                         : t.LocalPosition() + q * Vector3::Scale(s, Center);
        return CollisionShape::Box(center, q, Vector3::Scale(Size, s) * 0.5f);
    }
    return CollisionShape::Box(t.TransformPoint(Center), t.Rotation(), Vector3::Scale(Size, t.LossyScale()) * 0.5f);
}

}  // namespace deckstar
