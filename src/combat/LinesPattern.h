#pragma once

#include <cstdint>

#include "combat/EnemyPattern.h"

namespace deckstar {

// A grid of rows of NumColumns spanning Width, filled row by row from the top edge.
class LinesPattern : public EnemyPattern {
    DECKSTAR_COMPONENT(LinesPattern, EnemyPattern)

    int32_t NumColumns = 3;
    float Width = 100.0f;
    float Height = 100.0f;
    bool ReverseHOrder = false;
    bool ReverseVOrder = false;

    Vector3 GetEnemyPosition(int index, int total) override;
};

}  // namespace deckstar
