#include "platform/physics/BoxCollider.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(BoxCollider, DECKSTAR_FIELD(Center), DECKSTAR_FIELD(Size))

CollisionShape BoxCollider::WorldShape() const {
    const Transform& t = GetTransform();
    return CollisionShape::Box(t.TransformPoint(Center), t.Rotation(), Vector3::Scale(Size, t.LossyScale()) * 0.5f);
}

}  // namespace deckstar
