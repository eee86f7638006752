#include "combat/LinesPattern.h"

#include <algorithm>

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(LinesPattern, DECKSTAR_FIELD(NumColumns), DECKSTAR_FIELD(Width), DECKSTAR_FIELD(Height),
                  DECKSTAR_FIELD(ReverseHOrder), DECKSTAR_FIELD(ReverseVOrder))

Vector3 LinesPattern::GetEnemyPosition(int index, int total) {
    int columns = std::max(1, NumColumns);
    // Fewer enemies than columns: one row (at the top edge) spread over the whole width.
    if (total < columns) columns = std::max(1, total);
    int row = index / columns;
    int col = index - row * columns;
    int rows = std::max(1, total / columns);
    int h = ReverseHOrder ? columns - 1 - col : col;
    // Reversed upwards, rows are counted from the last one, the incomplete one included: counted
    // from the last whole row, an incomplete row would land a whole row step above the top edge,
    // out of the formation (and, near the top of the screen, out of sight, where no gun finds it).
    int allRows = (total + columns - 1) / columns;
    int v = ReverseVOrder ? std::max(rows, allRows) - 1 - row : row;
    Vector3 p = GetTransform().Position();
    return Vector3(p.x - Width / 2 + SpreadFraction(h, columns) * Width + WaveOffset.x, p.y + WaveOffset.y,
                   p.z + Height / 2 - (static_cast<float>(v) / static_cast<float>(rows)) * Height + WaveOffset.z);
}

}  // namespace deckstar
