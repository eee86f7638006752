#pragma once

#include "platform/core/Transform.h"
#include "weapons/FlightFrame.h"

namespace deckstar {

// The straight flight shared by the plain projectiles: face a direction, move along the facing.
struct StraightFlight {
    static void Face(Transform& transform, const Vector3& direction) {
        if (direction.SqrMagnitude() > 0.0f) transform.SetRotation(Quaternion::LookRotation(direction, Vector3::Up()));
    }
    // Under an identity parent chain (the projectile area) the move is made on the local values,
    // which are the world values there.
    static void Advance(Transform& transform, float distance) {
        FlightFrame frame(transform);
        frame.SetPosition(frame.Position() + frame.Rotation() * Vector3::Forward() * distance);
    }
};

}  // namespace deckstar
