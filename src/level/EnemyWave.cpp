/*
 * Gives waves their base remaining count and an Init that ignores its arguments.
 */
#include "level/EnemyWave.h"

#include "combat/Enemy.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(EnemyWave, DECKSTAR_FIELD(Enemy), DECKSTAR_FIELD(NumEnemies), DECKSTAR_FIELD(AddShield))

int32_t EnemyWave::NumEnemiesRemaining() const {
    // With 10 enemies, 4 released and 1 of those alive: 10 + 1 - 4 = 7.
    return NumEnemies + static_cast<int32_t>(activeEnemies_.size()) - numEnemiesSpawned_;
}

void EnemyWave::Init(Vector3, float) {}

}  // namespace deckstar
