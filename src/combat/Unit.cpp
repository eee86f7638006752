/*
 * Registers the marker for hittable objects, with no fields listed.
 */
#include "combat/Unit.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(Unit)

}  // namespace deckstar
