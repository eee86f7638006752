/*
 * Registers the marker component with the type system, without any fields.
 */
#include "level/SpawnArea.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(SpawnArea)

}  // namespace deckstar
