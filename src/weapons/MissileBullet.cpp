/*
 * Registers MissileBullet as a component type, listing no fields for it.
 */
#include "weapons/MissileBullet.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(MissileBullet)

}  // namespace deckstar
