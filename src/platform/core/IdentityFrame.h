#pragma once

#include "platform/core/Transform.h"

namespace deckstar {

// Whether a parent chain leaves its children's local values as their world values: no parent,
// or every transform up to the root at the origin, unrotated and unscaled (the projectile area
// is such a parent). Children of such a chain can then be read and moved in local space, which
// skips the walk through the parents' transforms for every read and write.
struct IdentityFrame {
    static bool Holds(const Transform* parent) {
        for (const Transform* t = parent; t; t = t->Parent()) {
            const Vector3 p = t->LocalPosition();
            const Quaternion q = t->LocalRotation();
            const Vector3 s = t->LocalScale();
            if (p.x != 0.0f || p.y != 0.0f || p.z != 0.0f) return false;
            if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f || q.w != 1.0f) return false;
            if (s.x != 1.0f || s.y != 1.0f || s.z != 1.0f) return false;
        }
        return true;
    }
};

}  // namespace deckstar
