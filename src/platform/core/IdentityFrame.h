#pragma once

#include "platform/core/Transform.h"

namespace deckstar {

// Whether a parent chain leaves its children's local values as their world values: no parent,
// or every transform up to the root at the origin, unrotated and unscaled (the projectile area
// is such a parent). Children of such a chain can then be read and moved in local space, which
// skips the walk through the parents' transforms for every read and write.
struct IdentityFrame {
    static bool Holds(const Transform* parent) {
        for (const Transform* t = parent; t; t = t->Parent())
            if (!t->LocalIsIdentity()) return false;
        return true;
    }
};

}  // namespace deckstar
