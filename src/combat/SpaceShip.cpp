/*
 * Registers the ship unit type; no fields are listed.
 */
#include "combat/SpaceShip.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(SpaceShip)

}  // namespace deckstar
