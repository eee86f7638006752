/*
 * Multiplies a weapon's fire rate when attached and by the reciprocal when detached, so
 * RateIncrease must stay the same in between.
 */
#include "cards/FireRateEffect.h"

#include "platform/core/TypeInfo.h"
#include "weapons/Weapon.h"

namespace deckstar {

DECKSTAR_REGISTER(FireRateEffect, DECKSTAR_FIELD(RateIncrease))

void FireRateEffect::Activate(Weapon& weapon) { weapon.MultiplyFireRate(RateIncrease); }

void FireRateEffect::Deactivate(Weapon& weapon) {
    // Zero has no reciprocal, so the rate is left as it is.
    if (RateIncrease != 0.0f) weapon.MultiplyFireRate(1.0f / RateIncrease);
}

}  // namespace deckstar
