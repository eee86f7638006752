#include "combat/Enemy.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(Enemy, DECKSTAR_FIELD(Difficulty), DECKSTAR_FIELD(Speed))

void Enemy::OnDestroy() { OnFinished.Invoke(this); }

}  // namespace deckstar
