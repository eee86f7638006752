#pragma once

#include <cstdint>

#include "combat/EnemyPattern.h"

namespace deckstar {

// A grid of rows of NumColumns spanning Width edge to edge, filled row by row from the top
// edge; each further row is Height / rows lower, rows = total / NumColumns (whole rows). An
// incomplete last row starts at the left (right with ReverseHOrder) like the others. With
// ReverseVOrder the rows are mirrored counting the incomplete row too, so it lies at the top
// edge and the whole rows below it, inside the formation.
// Where the grid formula divides by zero: one column puts every enemy on the formation's
// centre line (x = p.x); fewer enemies than columns make one row at the top edge, spread over
// the whole width as a grid of that many columns would (a lone enemy at the centre), so the
// formation stays centred; NumColumns of 0 or less counts as one column.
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
