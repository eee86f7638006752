/*
 * Registers the plain behaviour type, with no fields listed.
 */
#include "combat/SimpleBehaviour.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(SimpleBehaviour)

}  // namespace deckstar
