#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(SphereCollider, DECKSTAR_FIELD(Center), DECKSTAR_FIELD(Radius))

CollisionShape SphereCollider::WorldShape() const {
    const Transform& t = GetTransform();
    Vector3 s = t.LossyScale();
    float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return CollisionShape::Sphere(t.TransformPoint(Center), Radius * scale);
}

}  // namespace deckstar
