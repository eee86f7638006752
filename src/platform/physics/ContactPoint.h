#pragma once

#include "platform/math/Vector3.h"

namespace deckstar {

// Where two volumes touch, and the direction from the other volume towards the receiving one.
struct ContactPoint {
    Vector3 Point;
    Vector3 Normal;
};

}  // namespace deckstar
