/*
 * Registers the marker for development text, with no fields listed.
 */
#include "level/DebugText.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(DebugText)

}  // namespace deckstar
