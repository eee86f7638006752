/*
 * Registers Enemy1, which lists no fields of its own.
 */
#include "combat/Enemy1.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(Enemy1)

}  // namespace deckstar
