/*
 * Registers the marker type, which adds no behaviour of its own.
 */
#include "level/EnemyNode.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(EnemyNode)

}  // namespace deckstar
