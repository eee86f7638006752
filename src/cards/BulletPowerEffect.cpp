/*
 * Replaces a projectile's Power on activation and puts the remembered value back on deactivation.
 */
#include "cards/BulletPowerEffect.h"

#include <cmath>

#include "platform/core/TypeInfo.h"
#include "weapons/Bullet.h"

namespace deckstar {

DECKSTAR_REGISTER(BulletPowerEffect, DECKSTAR_FIELD(PowerIncrease))

void BulletPowerEffect::Activate(Bullet& bullet) {
    // Saved because rounding cannot be undone: 3 times 1.5 is stored as 4, and 4 / 1.5 is not 3.
    savedPower = bullet.Power;
    bullet.Power = static_cast<int32_t>(std::floor(PowerIncrease * static_cast<float>(bullet.Power)));
}

void BulletPowerEffect::Deactivate(Bullet& bullet) { bullet.Power = savedPower; }

}  // namespace deckstar
