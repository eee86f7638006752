/*
 * Registers the turret marker component, which lists no fields of its own.
 */
#include "cards/TurretAbility.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(TurretAbility)

}  // namespace deckstar
