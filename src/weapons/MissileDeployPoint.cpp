/*
 * Registers MissileDeployPoint together with its Location field, which names the launch side.
 */
#include "weapons/MissileDeployPoint.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(MissileDeployPoint, DECKSTAR_FIELD(Location))

}  // namespace deckstar
