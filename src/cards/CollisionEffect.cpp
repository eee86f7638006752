/*
 * A collision effect that declines each hit, leaving the decision to overriding subclasses.
 */
#include "cards/CollisionEffect.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(CollisionEffect)

bool CollisionEffect::ApplyEffect(Bullet&, Unit&, const ImpactPoint&) { return false; }

}  // namespace deckstar
