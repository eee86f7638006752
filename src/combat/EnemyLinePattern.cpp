/*
 * Turns an enemy's index into a point on a row along x.
 */
#include "combat/EnemyLinePattern.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(EnemyLinePattern, DECKSTAR_FIELD(Width), DECKSTAR_FIELD(ReverseOrder))

Vector3 EnemyLinePattern::GetEnemyPosition(int index, int total) {
    int k = ReverseOrder ? total - 1 - index : index;
    Vector3 p = GetTransform().Position();
    // With Width 40 and five enemies, the x offsets from the centre are -20, -10, 0, 10 and 20.
    return Vector3(p.x - Width / 2 + SpreadFraction(k, total) * Width + WaveOffset.x, p.y + WaveOffset.y,
                   p.z + WaveOffset.z);
}

}  // namespace deckstar
