/*
 * Adds Increase to a projectile's Durability and later subtracts it again, so Increase must stay
 * the same between the two calls.
 */
#include "cards/BulletDurabilityEffect.h"

#include "platform/core/TypeInfo.h"
#include "weapons/Bullet.h"

namespace deckstar {

DECKSTAR_REGISTER(BulletDurabilityEffect, DECKSTAR_FIELD(Increase))

void BulletDurabilityEffect::Activate(Bullet& bullet) { bullet.Durability += Increase; }

void BulletDurabilityEffect::Deactivate(Bullet& bullet) { bullet.Durability -= Increase; }

}  // namespace deckstar
