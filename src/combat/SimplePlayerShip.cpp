/*
 * Registers the ship kind; no fields are listed for it.
 */
#include "combat/SimplePlayerShip.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(SimplePlayerShip)

}  // namespace deckstar
