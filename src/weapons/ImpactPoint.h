#pragma once

#include "platform/math/Vector3.h"

namespace deckstar {

// Where a projectile touched something, passed with the projectile to the damage rules.
struct ImpactPoint {
    Vector3 point;
    Vector3 normal;
};

}  // namespace deckstar
