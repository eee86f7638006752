#pragma once

#include "combat/EnemyPattern.h"

namespace deckstar {

// Enemies evenly spread on a full circle of Radius around the formation object: index 0
// straight above it (+z), the following ones clockwise (towards +x first). ReverseHorizontal
// does not change a ring. A ring of one is its top place; a total of 0 or less (nothing is
// released then) counts as one.
class RingPattern : public EnemyPattern {
    DECKSTAR_COMPONENT(RingPattern, EnemyPattern)

    float Radius = 50.0f;

    Vector3 GetEnemyPosition(int index, int total) override;
};

}  // namespace deckstar
