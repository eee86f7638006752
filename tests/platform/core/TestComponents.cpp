/*
 * Registers the test components, their fields and the values of Mover's Mode enum with the
 * engine's reflection; FastMover lists just the field it adds, and a member left out, as
 * privateState is, stays unregistered.
 */
#include "TestComponents.h"

#include "platform/core/TypeInfo.h"

namespace deckstar::test {

DECKSTAR_REGISTER(Mover, DECKSTAR_FIELD(Flag), DECKSTAR_FIELD(Count), DECKSTAR_FIELD(Big), DECKSTAR_FIELD(Speed),
                  DECKSTAR_FIELD(Precise), DECKSTAR_FIELD(Label), DECKSTAR_FIELD(Kind), DECKSTAR_FIELD(Size),
                  DECKSTAR_FIELD(Direction), DECKSTAR_FIELD(Facing), DECKSTAR_FIELD(Tint), DECKSTAR_FIELD(Values),
                  DECKSTAR_FIELD(Target), DECKSTAR_FIELD(Buddy), DECKSTAR_FIELD(Waypoints), DECKSTAR_FIELD(Spawn),
                  DECKSTAR_FIELD(Spawns))
DECKSTAR_REGISTER(FastMover, DECKSTAR_FIELD(Boost))
DECKSTAR_REGISTER(Tag)
DECKSTAR_ENUM(Mover::Mode, Slow, Fast)

}  // namespace deckstar::test
