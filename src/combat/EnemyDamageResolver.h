#pragma once

#include "platform/core/Component.h"
#include "weapons/DamageResolvers.h"

namespace deckstar {

// The damage rules of two projectiles touching: both take the other's power before either is
// destroyed; a homing projectile is never affected. Keeps no state.
class EnemyDamageResolver : public Component, public BulletHitResolver {
    DECKSTAR_COMPONENT(EnemyDamageResolver, Component)

    void ResolveBulletDamage(Bullet& bullet, Bullet& other, const ImpactPoint& contact) override;
};

}  // namespace deckstar
