#include "combat/Enemy.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(Enemy, DECKSTAR_FIELD(Visual), DECKSTAR_FIELD(Difficulty), DECKSTAR_FIELD(Speed))

void Enemy::OnDestroy() {
    if (finished_) return;
    finished_ = true;
    OnFinished.Invoke(this);
}

}  // namespace deckstar
