#pragma once

#include "platform/core/Transform.h"
#include "platform/core/IdentityFrame.h"

namespace deckstar {

// The straight flight shared by the plain projectiles: face a direction, move along the facing.
struct StraightFlight {
    static void Face(Transform& transform, const Vector3& direction) {
        if (direction.SqrMagnitude() > 0.0f) transform.SetRotation(Quaternion::LookRotation(direction, Vector3::Up()));
    }
    // Under an identity parent chain (the projectile area) the move is made on the local values,
    // which are the world values there.
    static void Advance(Transform& transform, float distance) {
        if (IdentityFrame::Holds(transform.Parent()))
            transform.SetLocalPosition(transform.LocalPosition() + transform.LocalRotation() * Vector3::Forward() * distance);
        else
            transform.SetPosition(transform.Position() + transform.Forward() * distance);
    }
};

}  // namespace deckstar
