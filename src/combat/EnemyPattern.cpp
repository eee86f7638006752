/*
 * Supplies the fallback position and the spread calculation for formations.
 */
#include "combat/EnemyPattern.h"

#include "platform/core/TypeInfo.h"
#include "platform/util/Log.h"

namespace deckstar {

DECKSTAR_REGISTER(EnemyPattern, DECKSTAR_FIELD(WaveOffset))

Vector3 EnemyPattern::GetEnemyPosition(int, int) {
    Log::Error("EnemyPattern on \"" + GetGameObject()->Name() + "\" has no formation");
    return GetTransform().Position() + WaveOffset;
}

float EnemyPattern::SpreadFraction(int k, int count) {
    if (count <= 1) return 0.5f;
    // For five entries, k = 1 gives 0.25; without the casts, integer division would give 0.
    return static_cast<float>(k) / static_cast<float>(count - 1);
}

}  // namespace deckstar
