/*
 * Registers the teleport point component, which lists no fields of its own.
 */
#include "cards/TeleportLocation.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(TeleportLocation)

}  // namespace deckstar
