#pragma once

#include "platform/core/Transform.h"

namespace deckstar {

// The straight flight shared by the plain projectiles: face a direction, move along the facing.
struct StraightFlight {
    static void Face(Transform& transform, const Vector3& direction) {
        if (direction.SqrMagnitude() > 0.0f) transform.SetRotation(Quaternion::LookRotation(direction, Vector3::Up()));
    }
    static void Advance(Transform& transform, float distance) {
        transform.SetPosition(transform.Position() + transform.Forward() * distance);
    }
};

}  // namespace deckstar
