#include "combat/SimpleHull.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(SimpleHull)

}  // namespace deckstar
