/*
 * Builds a box collider's world-space shape from its transform, taking the local values directly
 * when the parent chain is known to be identity.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/IdentityFrame.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(BoxCollider, DECKSTAR_FIELD(Center), DECKSTAR_FIELD(Size))

CollisionShape BoxCollider::WorldShape() const {
    const Transform& t = GetTransform();
    const WorldPose pose = WorldBox(t, IdentityFrame::Holds(t.Parent()));
    return CollisionShape::Box(pose.Center, pose.Rotation, pose.HalfExtents);
}

BoxCollider::WorldPose BoxCollider::WorldBoxThroughParents(const Transform& t) const {
    // Size holds full edge lengths, so Size 2 at scale 3 gives half extent 3.
    return {t.TransformPoint(Center), t.Rotation(), Vector3::Scale(Size, t.LossyScale()) * 0.5f};
}

}  // namespace deckstar
