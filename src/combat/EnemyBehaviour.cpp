/*
 * Looks up the owning enemy once; the type is qualified because the member Enemy hides the class
 * name.
 */
#include "combat/EnemyBehaviour.h"

#include "combat/Enemy.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(EnemyBehaviour)

void EnemyBehaviour::Awake() { Enemy = Ref<deckstar::Enemy>(GetComponentInParent<deckstar::Enemy>(true)); }

}  // namespace deckstar
