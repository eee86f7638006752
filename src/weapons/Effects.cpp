/*
 * Registers the two effect base classes, neither with any fields.
 */
#include "platform/core/TypeInfo.h"
#include "weapons/BulletEffect.h"
#include "weapons/WeaponEffect.h"

namespace deckstar {

DECKSTAR_REGISTER(BulletEffect)
DECKSTAR_REGISTER(WeaponEffect)

}  // namespace deckstar
